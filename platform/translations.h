#pragma once

class QCoreApplication;
class QTranslator;

namespace sorveta {

// Qt's own Japanese texts (standard buttons, dialogs, context menus), whatever the machine's
// locale, since every other text of the program is Japanese. Returns the translator, which
// the application owns, or null when Qt's translations are not installed: the program then
// shows Qt's English texts.
QTranslator* InstallQtTranslations(QCoreApplication& app);

}  // namespace sorveta
