CALL changeRole(:roleID,:idRec)
