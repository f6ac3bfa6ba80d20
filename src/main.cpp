#include "app/Application.h"

#include <cstdio>

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        std::fputs("Нет графического дисплея (DISPLAY и WAYLAND_DISPLAY не заданы): окно программы показать негде.\n",
                   stderr);
        return 1;
    }
    KevranApplication app(argc, argv);
    ProgramSession session;
    return app.exec();
}
