UPDATE `tav_application` SET `statusparticipantID`=:statusID,`result`=:result WHERE `id`=:id
