UPDATE `tav_application`
SET `actionareaID`=:actionareaID,`hotel`=:hotel,`dateIn`=:dateIn,`dateOut`=:dateOut, `maintainerID`=:maintainerID WHERE `id`=:id
