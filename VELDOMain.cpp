// Operations of the main frame that are not built yet. Each does nothing,
// or returns the neutral value, so that nothing pretends to work; handlers
// behave as in a plain window.
#include "VELDOMain.h"

// Window rules: left menu, page switching, About, address fields.
void VELDOFrame::Resetbtnimage() {}
void VELDOFrame::OnMyScanClick(wxCommandEvent& event) { event.Skip(); }
void VELDOFrame::OnMyConnectionClick(wxCommandEvent& event) { event.Skip(); }
void VELDOFrame::OnMyProfileClick(wxCommandEvent& event) { event.Skip(); }
void VELDOFrame::OnMyOutputClick(wxCommandEvent& event) { event.Skip(); }
void VELDOFrame::OnMyLangClick(wxCommandEvent& event) { event.Skip(); }
void VELDOFrame::OnMyAboutClick(wxCommandEvent& event) { event.Skip(); }
void VELDOFrame::OnNBPageChanged(wxBookCtrlEvent& event) { event.Skip(); }
void VELDOFrame::On_SIPAdd_Enter(wxCommandEvent& event) { event.Skip(); }
void VELDOFrame::On_CIpAdd_Enter(wxCommandEvent& event) { event.Skip(); }

// Profile page rules.
void VELDOFrame::OFCheck(bool) {}
void VELDOFrame::FBCheck(bool) {}
void VELDOFrame::BSCheck(bool) {}
void VELDOFrame::CDOCheck(bool) {}
void VELDOFrame::CBMCheck(bool) {}
void VELDOFrame::HideShowControl() {}
void VELDOFrame::On_pdOutputFormat_Change(wxCommandEvent& event) { event.Skip(); }
void VELDOFrame::On_pdBS_Change(wxCommandEvent& event) { event.Skip(); }
void VELDOFrame::On_pdFB_Change(wxCommandEvent& event) { event.Skip(); }
void VELDOFrame::On_pdCDO_Change(wxCommandEvent& event) { event.Skip(); }
void VELDOFrame::On__pdBalMode_Change(wxCommandEvent& event) { event.Skip(); }

// Scanner configuration and its value texts.
void VELDOFrame::GetConfig() {}
void VELDOFrame::ApplyConfig(bool) {}
wxString VELDOFrame::LangConfigConvert(std::string) { return wxString(); }
void VELDOFrame::On_SettingOK_Click(wxCommandEvent& event) { event.Skip(); }
void VELDOFrame::On_Apply_Click(wxCommandEvent& event) { event.Skip(); }

// Scan profiles.
void VELDOFrame::SaveJSON() {}
void VELDOFrame::On_pdProfile_Change(wxCommandEvent& event) { event.Skip(); }

// Language switch (beyond the language copy).
void VELDOFrame::On_ChLang_Change(wxCommandEvent& event) { event.Skip(); }

// File-name pattern and output checks.
bool VELDOFrame::checklocation() { return false; }
void VELDOFrame::buildfilename(int&) {}
void VELDOFrame::createfileformat() {}
bool VELDOFrame::checkitemexists(std::string&) { return false; }
bool VELDOFrame::CheckFilenameFormat() { return false; }
bool VELDOFrame::checkseqno() { return false; }
void VELDOFrame::On_LBitemSelected(wxCommandEvent& event) { event.Skip(); }
void VELDOFrame::On_mtxtsqno_char(wxKeyEvent& event) { event.Skip(); }
void VELDOFrame::On_DeleteFormatClick(wxCommandEvent& event) { event.Skip(); }
void VELDOFrame::On_DelAllFormatClick(wxCommandEvent& event) { event.Skip(); }
void VELDOFrame::On_OutputOK_Click(wxCommandEvent& event) { event.Skip(); }

// Page transfer, PDF merge, viewer, deletion, scanner log.
void VELDOFrame::Getoneimage(int&, std::string&) {}
void VELDOFrame::Getoneimageview(int&, std::string&) {}
bool VELDOFrame::Deloneimage(int&, std::string&) { return false; }
void VELDOFrame::mergepdf() {}
void VELDOFrame::freePDFmem() {}
void VELDOFrame::DeleteallImage() {}
void VELDOFrame::On_Get1Image_Click(wxCommandEvent& event) { event.Skip(); }
void VELDOFrame::On_GetAllImage_Click(wxCommandEvent& event) { event.Skip(); }
void VELDOFrame::On_Delete1Image_Click(wxCommandEvent& event) { event.Skip(); }
void VELDOFrame::On_DeleteallImage_Click(wxCommandEvent& event) { event.Skip(); }
void VELDOFrame::On_bpGetLog_Clicked(wxCommandEvent& event) { event.Skip(); }
