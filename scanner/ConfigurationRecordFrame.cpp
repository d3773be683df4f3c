// The scanner's configuration: sent from the Profile and Scan pages, read
// back into the settings grid.
#include "VELDOMain.h"

#include "scanner/Choices.h"
#include "scanner/ConfigurationRecord.h"
#include "scanner/ReportBoxes.h"
#include "scanner/Request.h"
#include "scanner/ScannerGlobals.h"
#include "settings/LangText.h"
#include "settings/TextConv.h"
#include "ui/MessageBox.h"

namespace {

// PUTs a configuration body and reports the outcome. Returns false on a
// transport failure, after which nothing is read back.
bool sendConfiguration(VELDOFrame& frame, const std::string& body, const wxString& sessionId, bool confirm) {
    scanner::Request request;
    request.method = scanner::Method::Put;
    request.url = scanner::sessionUrl(s_ipaddress, s_configurationurl, sessionId);
    request.body = body;
    const scanner::Response response = scanner::perform(request);
    if (response.transportFailed()) {
        showTransportFailure(response, ss_error);
        return false;
    }
    if (response.status != 200) {
        // The 405 text is chosen from what the scanner said about this body.
        g_http405response = response.body;
        frame.displayhttpcode(response.status);
    } else if (confirm) {
        ShowMessage(ss_configuration_data_send, ss_info, wxOK);
    }
    return true;
}

}  // namespace

wxString VELDOFrame::LangConfigConvert(std::string value) {
    const ChoiceItem* entry = findConfigValueText(value);
    if (entry == nullptr) {
        return wxString();
    }
    if (entry->outputType != nullptr) {
        g_scanneroutputformat = entry->outputType;
    }
    // A copy: a grid cell keeps the language of the read that filled it.
    return *entry->text;
}

void VELDOFrame::ApplyConfig(bool showConfirmation) {
    const ConfigurationChoices choices(profileFromControls(), ChAutoStart->GetSelection(), slMaxDocLength->GetValue());

    const std::string body = configurationBody(choices);
    mtxtConfigEcho->SetValue(fromUtf8(body));
    if (!sendConfiguration(*this, body, mtxtSSessionId->GetValue(), showConfirmation)) {
        return;
    }
    GetConfig();
    // The output-format rule reads the output type this read-back recorded.
    OFCheck(false);
}

void VELDOFrame::GetConfig() {
    scanner::Request request;
    request.url = scanner::sessionUrl(s_ipaddress, s_configurationurl, mtxtSSessionId->GetValue());
    request.followRedirects = true;
    const scanner::Response response = scanner::perform(request);
    if (!answered200(response, ss_error)) {
        return;
    }
    // Checked whole before any cell or the recorded output type changes.
    const auto configuration = parseConfigurationAnswer(response.body);
    if (!configuration) {
        showInvalidAnswer();
        return;
    }
    const auto cells =
        configurationCells(*configuration, [this](const std::string& value) { return LangConfigConvert(value); });
    const auto& rows = configurationGridRows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int row = static_cast<int>(i);
        gridSetting->SetCellValue(row, 0, *rows[i].label);
        gridSetting->SetCellValue(row, 1, cells[i]);
    }
}

void VELDOFrame::On_SettingOK_Click(wxCommandEvent&) {
    const std::string body = settingsBody(ChAutoStart->GetSelection(), slMaxDocLength->GetValue());
    if (sendConfiguration(*this, body, mtxtSSessionId->GetValue(), true)) {
        GetConfig();
    }
}

void VELDOFrame::On_Apply_Click(wxCommandEvent&) {
    // The profile is kept whether or not the scanner takes it.
    SaveJSON();
    ApplyConfig(true);
}
