#pragma once
// Debian 12's libmariadb-dev installs mysql/client_plugin.h, which includes this header, but not
// the header itself. Only a pointer to the context is declared there, so a name is enough.
typedef struct st_ma_compress_ctx ma_compress_ctx;
