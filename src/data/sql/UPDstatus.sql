UPDATE `tav_application` SET `statusparticipantID`=:statusID WHERE `id`=:id
