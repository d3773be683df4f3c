#include "settings/JsonFileFrame.h"

#include "settings/JsonFile.h"
#include "settings/LangText.h"
#include "settings/TextConv.h"
#include "ui/MessageBox.h"

#include <cerrno>

bool keepAsideOrLeaveAlone(const std::string& path, int language) {
    const int error = keepUnreadableFile(path);
    if (error == 0 || error == ENOENT) {
        return true;
    }
    // At start the language's texts are not copied yet: they are taken from
    // the table.
    ShowMessage(textInLanguage(ss_settings_unreadable, language) + fromLocale(path) + "\n" +
                    textInLanguage(ss_settings_left_as_is, language),
                textInLanguage(ss_exclamation, language), wxOK | wxICON_EXCLAMATION);
    return false;
}
