SELECT `id`,`nameDoc` FROM `tav_userstypedoc`
