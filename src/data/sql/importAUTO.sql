UPDATE `tav_application` SET `result`=:result WHERE `id`=:id
