// The language switch: the chosen language's texts into the current texts.
#include "VELDOMain.h"

#include "settings/LangText.h"
#include "settings/SettingsGlobals.h"
#include "ui/Controls.h"

void VELDOFrame::InitLang() {
    selectChoice(ChLang, g_language);
    CopyLanguage(g_language);
}

void VELDOFrame::On_ChLang_Change(wxCommandEvent& event) {
    // The relabelling of the controls is not built yet.
    event.Skip();
}
