#pragma once

// The program speaks Russian throughout: Qt's own texts (standard buttons "Да", "Нет",
// "Отмена", the texts of file and message dialogs, context menus) come from Qt's Russian
// translations, which Debian installs with qt6-translations-l10n.
namespace Translations {
// Installs them into the running application; false when they cannot be found.
bool install();
}
