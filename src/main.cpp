#include "app/Application.h"
#include "app/WindowMemory.h"
#include "core/AppEnvironment.h"
#include "ui/Messages.h"

#include <QTimer>

#include <cstdio>
#include <cstring>

#include "BuildVersion.h"

int main(int argc, char *argv[])
{
    // Answered before anything needs a display: the package's checks and a user's question.
    if (argc == 2 && (std::strcmp(argv[1], "--version") == 0 || std::strcmp(argv[1], "-v") == 0)) {
        std::printf("kevran-arm %s\n", BuildVersion::text);
        return 0;
    }
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        std::fputs("Нет графического дисплея (DISPLAY и WAYLAND_DISPLAY не заданы): окно программы показать негде.\n",
                   stderr);
        return 1;
    }
    KevranApplication app(argc, argv);
    // The output folders go into the user's documents folder; when it cannot be written to,
    // the user is told where the files go instead, once the main window is there.
    const QString notice = AppEnvironment::prepareBaseDir();
    WindowMemory memory;
    WindowMemory::setActive(&memory);
    ProgramSession session(builtInProfiles(), &memory);
    if (!notice.isEmpty())
        QTimer::singleShot(0, [notice] { Messages::warning(notice); });
    const int result = app.exec();
    WindowMemory::setActive(nullptr);
    return result;
}
