CALL tav_deleteUser(:roleID,:idRecord)
