// Install paths and the last settings: loaded into the controls at start,
// written back on close and by the Output Option page's OK.
#include "VELDOMain.h"

#include "scanner/ScannerGlobals.h"
#include "settings/InstallPaths.h"
#include "settings/JsonFile.h"
#include "settings/JsonFileFrame.h"
#include "settings/LastSetting.h"
#include "settings/SettingsGlobals.h"
#include "settings/TextConv.h"
#include "ui/Controls.h"

#include <wx/image.h>

namespace {

LastSettingRecord recordFromGlobals() {
    LastSettingRecord r;
    r.scannerIp = g_scannerip;
    r.autoStart = g_autostart;
    r.maxDocumentLength = g_maxdoclength;
    r.filenamePrefix = g_filenameprefix;
    r.outputLocation = g_filelocation;
    r.fileFormat = g_filenameformat;
    r.language = g_language;
    r.profile = g_lastprofile;
    r.seqNumber = g_seqnumber;
    r.mergeImage = g_mergeimage;
    return r;
}

void globalsFromRecord(const LastSettingRecord& r) {
    g_scannerip = r.scannerIp;
    g_autostart = r.autoStart;
    g_maxdoclength = r.maxDocumentLength;
    g_filenameprefix = r.filenamePrefix;
    g_filelocation = r.outputLocation;
    g_filenameformat = r.fileFormat;
    g_language = r.language;
    g_lastprofile = r.profile;
    g_seqnumber = r.seqNumber;
    g_mergeimage = r.mergeImage;
}

}  // namespace

void VELDOFrame::InitParameter() {
    const std::string& app = install::appFolder();
    s_imagepath = app + "images/";
    s_logpath = install::logFolder();
    s_tmppath = install::tmpFolder();
    s_lastsetting = app + "JSON/lastsetting.json";
    s_jsonprofiles = app + "JSON/JSONprofiles.json";
}

void VELDOFrame::InitSetting() {
    // Fetched once and kept for the whole run: a frame made again in the
    // same process keeps the names instead of leaving the old buffers behind.
    if (c_hostname == nullptr) {
        c_hostname = fetchHostname();
    }
    if (c_logonname == nullptr) {
        c_logonname = fetchUsername();
    }

    nlohmann::json doc;
    const JsonLoad load = loadJsonFile(s_lastsetting, doc);
    // Kept aside now, before any save could write over it.
    b_lastsettingleftalone = load == JsonLoad::Unreadable && !keepAsideOrLeaveAlone(s_lastsetting, g_language);
    if (load == JsonLoad::Parsed) {
        j_lastsetting = std::move(doc);
        LastSettingRecord record = recordFromGlobals();
        readLastSetting(j_lastsetting, record);
        globalsFromRecord(record);

        // Every control is set, also those whose key was missing: they show
        // the setting's initial value rather than the form's.
        SIPAdd->SetValue(fromLocale(g_scannerip));
        CIpAdd->SetValue(fromLocale(g_scannerip));
        selectChoice(ChAutoStart, g_autostart);
        mtxtPrefix->SetValue(fromUtf8(g_filenameprefix));
        dpOutputDir->SetPath(fromUtf8(g_filelocation));
        slMaxDocLength->SetValue(g_maxdoclength);
        mtxtFormat->SetValue(fromLocale(g_filenameformat));
        mtxtsqno->SetValue(fromLocale(g_seqnumber));
        selectChoice(pdProfile, g_lastprofile);
        chkMergePDF->SetValue(g_mergeimage);
        if (!g_filenameformat.empty()) {
            v_fileformat = splitFilePattern(g_filenameformat);
        }
    }

    loadProfiles();
    wxInitAllImageHandlers();
}

bool VELDOFrame::SaveLastSetting() {
    g_filenameprefix = toUtf8(mtxtPrefix->GetValue());

    LastSettingRecord record;
    record.scannerIp = toLocale(SIPAdd->GetValue());
    record.autoStart = ChAutoStart->GetSelection();
    record.maxDocumentLength = slMaxDocLength->GetValue();
    record.filenamePrefix = g_filenameprefix;
    record.outputLocation = g_filelocation;
    record.fileFormat = toLocale(mtxtFormat->GetValue());
    record.language = ChLang->GetSelection();
    record.profile = pdProfile->GetSelection();
    record.seqNumber = toLocale(mtxtsqno->GetValue());
    record.mergeImage = chkMergePDF->GetValue();
    writeLastSetting(record, j_lastsetting);

    if (b_lastsettingleftalone) {
        return false;
    }
    return saveJsonFile(s_lastsetting, j_lastsetting) == 0;
}

int VELDOFrame::NoZero(int value) {
    return noNegative(value);
}
