/*
 * Builds the main window from the outside in: one splitter holds the 200-pixel menu and a right
 * panel, and the right panel's sashless splitter holds the 963-pixel notebook panel and the
 * settings grid. Pages are added as Scan, Connection, Profile, Output Option and Log, which gives
 * them the indices of the Page enum that the menu handlers select by. The helpers below create
 * each control, most action buttons start disabled, and the pictures come from the install folder.
 * The constructor starts two repeating timers and then, last, bindHandlers connects every event
 * from one table kept in m_bindings, which the destructor disconnects row by row.
 */
#include "ui/forms/GUIFrame.h"

#include "scanner/FileNames.h"
#include "settings/InstallPaths.h"

#include <wx/gbsizer.h>
#include <wx/generic/gridctrl.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/textwrapper.h>

#include <initializer_list>
#include <string>

namespace {

// Pages share one light background; the Profile and Output Option pages
// sit on a dark one with white labels.
const wxColour kPageBackground(240, 243, 248);
const wxColour kDarkBackground(71, 88, 108);
// The menu panel uses this colour for both its text and its background.
const wxColour kMenuColour(205, 205, 215);
const wxColour kWhite(255, 255, 255);

// Picture buttons are drawn without a border. The Output page's two arrow buttons pass plain
// wxBU_AUTODRAW and so keep theirs.
constexpr long kPictureButtonStyle = wxBU_AUTODRAW | wxBORDER_NONE;
// A control placed with wxRESERVE_SPACE_EVEN_IF_HIDDEN keeps its grid cell while hidden. Showing
// or hiding the Profile page's aggressiveness and balance sliders therefore does not shift the
// other controls.
constexpr int kReserve = wxALL | wxRESERVE_SPACE_EVEN_IF_HIDDEN;

wxFont verdana(int points, wxFontWeight weight = wxFONTWEIGHT_NORMAL) {
    // The point size and weight vary by caller; the family, the style and the face name are the
    // same for every font made here.
    return wxFont(points, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, weight, false, "Verdana");
}

// Pictures live under the install folder chosen at build time.
wxBitmap picture(const char* relativePath) {
    // The path is the install folder followed by the relative path, read as UTF-8. For example,
    // "images/Common/arrow_back.png" is looked up directly under the install folder.
    return wxBitmap(wxString::FromUTF8(install::appFolder() + relativePath), wxBITMAP_TYPE_ANY);
}

wxBitmap englishPicture(const char* fileName) {
    // Every language-dependent picture built in this file comes from the English folder, for
    // example "images/EN/button_OK.png".
    return picture((std::string("images/EN/") + fileName).c_str());
}

wxStaticText* label(wxWindow* parent, const wxString& text, const wxSize& size = wxDefaultSize) {
    auto* lbl = new wxStaticText(parent, wxID_ANY, text, wxDefaultPosition, size, 0);
    // Wrap(-1) turns wrapping off, so a plain label stays on one line.
    lbl->Wrap(-1);
    return lbl;
}

// A label on the dark pages, where the text is white.
wxStaticText* whiteLabel(wxWindow* parent, const wxString& text, const wxSize& size = wxDefaultSize) {
    wxStaticText* lbl = label(parent, text, size);
    // Only the text colour changes; the background comes from the dark panel the label sits on.
    lbl->SetForegroundColour(kWhite);
    return lbl;
}

// A label no wider than a given width: a longer text is shown on as many
// lines as it needs, broken between words, again after every new text.
// GetLabel() gives the text as it was set, not the lines shown.
class WrappingLabel : public wxStaticText {
public:
    // The base is created empty, and SetLabel then stores and wraps the text. Inside this
    // constructor the object is already a WrappingLabel, so the override is the one called.
    WrappingLabel(wxWindow* parent, const wxString& text, int width)
        : wxStaticText(parent, wxID_ANY, wxEmptyString), m_width(width) {
        SetLabel(text);
    }

    void SetLabel(const wxString& text) override {
        // m_text keeps the text as given, before any line breaks are added, for GetLabel and for
        // wrapping again later.
        m_text = text;
        showWrapped();
    }

    wxString GetLabel() const override { return m_text; }

    bool SetFont(const wxFont& font) override {
        // A new font changes the words' widths, so the stored text is wrapped again whether or not
        // the base reports a change.
        const bool changed = wxStaticText::SetFont(font);
        showWrapped();
        return changed;
    }

private:
    // Lines collects wxTextWrapper's output into one string, with a newline between consecutive
    // lines.
    class Lines : public wxTextWrapper {
    public:
        wxString text;

    protected:
        void OnOutputLine(const wxString& line) override { text += line; }
        void OnNewLine() override { text += '\n'; }
    };

    void showWrapped() {
        Lines lines;
        // Wrap measures words in this window's font against m_width and breaks only at spaces. For
        // example, "Color Balance Green", if it measured 230 pixels, would come out on two lines.
        lines.Wrap(this, m_text, m_width);
        // The base's SetLabel is called directly, because the override would store the wrapped
        // text as m_text.
        wxStaticText::SetLabel(lines.text);
    }

    wxString m_text;
    // Each caller here passes kPairLabelWidth, 200 pixels.
    int m_width;
};

// The labels beside the Profile page's sliders: as wide as the Contrast
// label, a longer text on two lines, so that the slider column stays inside
// the page in every language.
constexpr int kPairLabelWidth = 200;

wxStaticText* whiteWrappingLabel(wxWindow* parent, const wxString& text) {
    // The label is made at kPairLabelWidth and then coloured white, as on the dark Profile page.
    auto* lbl = new WrappingLabel(parent, text, kPairLabelWidth);
    lbl->SetForegroundColour(kWhite);
    return lbl;
}

wxStaticText* label(wxWindow* parent, const wxString& text, int points) {
    wxStaticText* lbl = label(parent, text);
    // This overload keeps the label's one-line behaviour and adds a font of the given point size.
    lbl->SetFont(verdana(points));
    return lbl;
}

wxTextCtrl* textField(wxWindow* parent, const wxSize& size = wxDefaultSize, long style = 0,
                      const wxString& text = wxEmptyString) {
    // By default the field is empty, of default size and with no style flags; some callers pass
    // wxTE_PROCESS_ENTER so that Enter reaches their handlers.
    return new wxTextCtrl(parent, wxID_ANY, text, wxDefaultPosition, size, style);
}

wxBitmapButton* pictureButton(wxWindow* parent, const wxBitmap& bitmap, long style = kPictureButtonStyle) {
    // The button starts with no bitmap. SetBitmap then gives it the normal picture, drawn to the
    // left of any label.
    auto* button = new wxBitmapButton(parent, wxID_ANY, wxNullBitmap, wxDefaultPosition, wxDefaultSize, style);
    button->SetBitmap(bitmap, wxLEFT);
    return button;
}

wxChoice* choice(wxWindow* parent, std::initializer_list<const char*> items, int selection, long style = 0) {
    wxArrayString texts;
    // Items are read as UTF-8, so non-ASCII item text survives the conversion.
    for (const char* item : items) texts.Add(wxString::FromUTF8(item));
    // Every choice made here is 250 pixels wide. The Scan page's Auto Start and Language choices
    // are built directly and keep their default width.
    auto* ch = new wxChoice(parent, wxID_ANY, wxDefaultPosition, wxSize(250, -1), texts, style);
    // The index counts items in the order the control holds them, which is the sorted order when
    // wxCB_SORT is passed.
    ch->SetSelection(selection);
    return ch;
}

wxSlider* profileSlider(wxWindow* parent, int minimum, int maximum) {
    // Each slider starts at 0, which lies inside every range used here (-50 to 50, -10 to 10 and
    // -2 to 2). wxSL_LABELS shows the value and the limits.
    auto* sl = new wxSlider(parent, wxID_ANY, 0, minimum, maximum, wxDefaultPosition, wxSize(150, -1),
                            wxSL_HORIZONTAL | wxSL_LABELS);
    sl->SetFont(verdana(10));
    // White text, so the numbers show on the dark Profile page.
    sl->SetForegroundColour(kWhite);
    return sl;
}

wxSpinCtrlDouble* pageNumberField(wxWindow* parent) {
    auto* sp = new wxSpinCtrlDouble(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                    wxSP_ARROW_KEYS, 1, 50, 1, 1);
    // Zero digits makes the double-valued spin control show and step whole page numbers only.
    sp->SetDigits(0);
    return sp;
}

wxGridBagSizer* gridBag() {
    auto* sizer = new wxGridBagSizer(0, 0);
    sizer->SetFlexibleDirection(wxBOTH);
    // No row or column is made growable, so with wxFLEX_GROWMODE_SPECIFIED no cell takes extra
    // room.
    sizer->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);
    return sizer;
}

void place(wxGridBagSizer* sizer, wxWindow* window, int row, int col, int flag = wxALL, int border = 5,
           int rowSpan = 1, int colSpan = 1) {
    // By default a control takes one cell with a 5-pixel border on every side; spans stretch it
    // across rows or columns.
    sizer->Add(window, wxGBPosition(row, col), wxGBSpan(rowSpan, colSpan), flag, border);
}

// GTK moves the focus on Tab even out of a field made to process Tab; the
// field keeps the key, and so the focus.
void keepTabInField(wxTextCtrl* field) {
    field->Bind(wxEVT_CHAR, [](wxKeyEvent& event) {
        // Every key but Tab is skipped on to the field's normal handling.
        if (event.GetKeyCode() != WXK_TAB) event.Skip();
    });
}

void disable(wxWindow* window) { window->Enable(false); }
void hide(wxWindow* window) { window->Show(false); }

// The settings grid's cells: a name or value longer than its column is
// shown on more lines, and each row grows to the lines its cells need when
// a cell is written.
class FittingRowsTable : public wxGridStringTable {
public:
    using wxGridStringTable::wxGridStringTable;

    void SetValue(int row, int col, const wxString& value) override {
        wxGridStringTable::SetValue(row, col, value);
        wxGrid* grid = GetView();
        // Before the table is attached to a grid, values are only stored.
        if (grid == nullptr) return;
        // The height is kept so that a layout is triggered only when the row's height actually
        // changes.
        const int height = grid->GetRowSize(row);
        // Passing false keeps the new height from becoming the row's minimum, so a later, shorter
        // value can shrink the row again.
        grid->AutoSizeRow(row, false);
        if (grid->GetRowSize(row) != height) {
            // The grid's panel gives it the room of its new rows.
            grid->InvalidateBestSize();
            // Each value that leaves the row's height unchanged skips this layout.
            grid->GetParent()->Layout();
        }
    }
};

// A panel takes its sizer, lays out and shrinks to it.
void finish(wxWindow* panel, wxSizer* sizer) {
    panel->SetSizer(sizer);
    panel->Layout();
    // Fit shrinks the panel to the size its sizer asks for, after the layout has placed the
    // children.
    sizer->Fit(panel);
}

}  // namespace

GUIFrame::GUIFrame(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                   const wxSize& size, long style)
    : wxFrame(parent, id, title, pos, size, style) {
    // Neither limit is set, so the frame can be resized freely.
    SetSizeHints(wxDefaultSize, wxDefaultSize);
    auto* frameSizer = new wxBoxSizer(wxVERTICAL);

    m_splitter4 = new wxSplitterWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_3D);
    // The sash is placed at the first idle event, once the splitter has its real size; the handler
    // then disconnects itself.
    m_splitter4->Connect(wxEVT_IDLE, wxIdleEventHandler(GUIFrame::m_splitter4OnIdle), nullptr, this);

    // The menu comes first because its panel is the outer splitter's left pane.
    buildMenu();

    pnlRight = new wxPanel(m_splitter4, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    auto* rightSizer = new wxBoxSizer(wxVERTICAL);

    m_splitter2 = new wxSplitterWindow(pnlRight, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                       wxSP_3D | wxSP_NOSASH);
    m_splitter2->Connect(wxEVT_IDLE, wxIdleEventHandler(GUIFrame::m_splitter2OnIdle), nullptr, this);

    pnlNotebook = new wxPanel(m_splitter2, wxID_ANY, wxDefaultPosition, wxSize(963, -1), wxTAB_TRAVERSAL);
    pnlNotebook->SetMinSize(wxSize(963, -1));
    // The same 963 pixels serve as minimum, maximum and sash position, here and in
    // m_splitter2OnIdle, so the notebook column never changes width.
    pnlNotebook->SetMaxSize(wxSize(963, -1));
    auto* notebookSizer = new wxBoxSizer(wxVERTICAL);
    // The sizer asks for at least 800 by 600 for the notebook.
    notebookSizer->SetMinSize(wxSize(800, 600));

    NBMain = new wxNotebook(pnlNotebook, wxID_ANY, wxDefaultPosition, wxSize(500, -1), 0);
    // The pages are built in Page enum order, because AddPage appends each one and its position
    // becomes its index.
    buildScanPage();
    buildConnectionPage();
    buildProfilePage();
    buildOutputPage();
    buildLogPage();

    notebookSizer->Add(NBMain, 1, wxEXPAND | wxALL, 5);
    pnlNotebook->SetSizer(notebookSizer);
    pnlNotebook->Layout();

    // The settings panel is built only now; it is the inner splitter's right pane.
    buildSettingPanel();

    m_splitter2->SplitVertically(pnlNotebook, pnlSetting, 963);
    rightSizer->Add(m_splitter2, 1, wxEXPAND, 5);
    finish(pnlRight, rightSizer);

    // 200 is the menu panel's fixed width, and m_splitter4OnIdle places the sash there once more
    // after the first sizing.
    m_splitter4->SplitVertically(pnlMenu, pnlRight, 200);
    frameSizer->Add(m_splitter4, 1, wxEXPAND, 5);
    SetSizer(frameSizer);
    Layout();

    // Each timer's owner is the frame, and its id is what tells the two timers' handlers apart.
    // Ticks arrive only through the event loop, so none can come before bindHandlers below has
    // run.
    tmrScanStatus.SetOwner(this, kScanStatusTimerId);
    tmrScanStatus.Start(kScanStatusIntervalMs, wxTIMER_CONTINUOUS);
    tmrSession.SetOwner(this, kSessionTimerId);
    tmrSession.Start(kSessionIntervalMs, wxTIMER_CONTINUOUS);

    bindHandlers();
}

GUIFrame::~GUIFrame() {
    for (const Binding& row : m_bindings) {
        // Each row is disconnected with the same id, event type, handler and sink it was connected
        // with, because the entry is found only when all of them match.
        row.source->Disconnect(row.id, row.type, row.handler, nullptr, sinkOf(row));
    }
    // Later declared, first gone: the session timer stops before the
    // scan-status timer, as their destruction order would have it.
    tmrSession.Stop();
    // Stopping the timers keeps them from sending ticks to a frame that is being destroyed.
    tmrScanStatus.Stop();
}

wxEvtHandler* GUIFrame::sinkOf(const Binding& row) {
    // Frame and timer events run on the frame itself; a control's event
    // runs on the frame while the control is still handling it.
    return row.source == this ? nullptr : this;
}

void GUIFrame::buildMenu() {
    // The menu panel is 200 pixels wide at both minimum and maximum, matching the outer sash
    // position.
    pnlMenu = new wxPanel(m_splitter4, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    pnlMenu->SetForegroundColour(kMenuColour);
    pnlMenu->SetBackgroundColour(kMenuColour);
    pnlMenu->SetMinSize(wxSize(200, -1));
    pnlMenu->SetMaxSize(wxSize(200, -1));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->SetMinSize(wxSize(200, -1));

    // The lambda captures the sizer by reference and adds each button as it is made, so the order
    // of the calls below is the menu's order from top to bottom.
    auto menuButton = [&](const char* normal, const char* pressed, const char* focus) {
        auto* button = new wxBitmapButton(pnlMenu, wxID_ANY, wxNullBitmap, wxDefaultPosition, wxDefaultSize,
                                          kPictureButtonStyle);
        // Only the normal picture is drawn at the left; the pressed and focus pictures follow the
        // button's states.
        button->SetBitmap(englishPicture(normal), wxLEFT);
        button->SetBitmapPressed(englishPicture(pressed));
        button->SetBitmapFocus(englishPicture(focus));
        sizer->Add(button, 0, wxALL, 5);
        return button;
    };

    // The Scan page is selected at start, so its button starts highlighted.
    bpMyScan = menuButton("menu_scan_highlight.png", "menu_scan_highlight.png", "menu_scan_mouseOver.png");
    bpMyConnection = menuButton("menu_connection.png", "menu_connection_highlight.png",
                                "menu_connection_mouseOver.png");
    bpMyProfile = menuButton("menu_profile.png", "menu_profile_highlight.png", "menu_profile_mouseOver.png");
    bpMyOutput = menuButton("menu_output.png", "menu_output_highlight.png", "menu_output_mouseOver.png");
    bpMyLog = menuButton("menu_log.png", "menu_log_highlight.png", "menu_log_mouseOver.png");
    // The stretch keeps About at the foot of the menu at any height.
    sizer->Add(0, 0, 1, wxEXPAND, 5);
    // About is not a notebook page; its row in bindHandlers calls OnMyAboutClick.
    bpMyAbout = menuButton("menu_about.png", "menu_about_highlight.png", "menu_about_mouseOver.png");

    finish(pnlMenu, sizer);
}

void GUIFrame::buildScanPage() {
    // The Scan page holds two stacked panels, the session controls above and the scan status
    // below, and each takes an equal share of the height.
    pnlScan = new wxPanel(NBMain, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    auto* pageSizer = new wxBoxSizer(wxVERTICAL);

    pnlScanTop = new wxPanel(pnlScan, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    // Children of this panel that get no font of their own use 12 points, while most labels here
    // ask for 13.
    pnlScanTop->SetFont(verdana(12));
    pnlScanTop->SetBackgroundColour(kPageBackground);
    wxGridBagSizer* top = gridBag();
    wxPanel* p = pnlScanTop;

    lblSIPAdd = label(p, "Scanner Name or IP Address", wxSize(280, -1));
    lblSIPAdd->SetFont(verdana(13));
    // The label is 280 pixels wide and spans columns 1 and 2, so the field starts in column 3.
    place(top, lblSIPAdd, 1, 1, wxALL, 5, 1, 2);
    // wxTE_PROCESS_ENTER makes Enter in this field raise the text-enter event that bindHandlers
    // routes to On_SIPAdd_Enter.
    SIPAdd = textField(p, wxSize(200, -1), wxTE_PROCESS_ENTER | wxTE_PROCESS_TAB);
    keepTabInField(SIPAdd);
    place(top, SIPAdd, 1, 3);
    bpStartSession = pictureButton(p, englishPicture("button_start_session.png"));
    place(top, bpStartSession, 1, 4);

    lblSSessionId = label(p, "Session ID", 13);
    place(top, lblSSessionId, 2, 1);
    mtxtSSessionId = textField(p, wxSize(200, -1), wxTE_PROCESS_ENTER);
    // The session ID field is shown but not editable.
    disable(mtxtSSessionId);
    place(top, mtxtSSessionId, 2, 3);

    bpStartScan = pictureButton(p, englishPicture("button_start_scan.png"));
    disable(bpStartScan);
    place(top, bpStartScan, 4, 1);

    bpGet1Image = pictureButton(p, englishPicture("button_get_one_image.png"));
    disable(bpGet1Image);
    place(top, bpGet1Image, 5, 1);
    // The page-number fields start enabled, even though their buttons start disabled.
    spGet1Image = pageNumberField(p);
    place(top, spGet1Image, 5, 3);
    bpGetAllImage = pictureButton(p, englishPicture("button_get_all_image.png"));
    disable(bpGetAllImage);
    place(top, bpGetAllImage, 5, 4);

    bpDelete1Image = pictureButton(p, englishPicture("button_del_one_image.png"));
    disable(bpDelete1Image);
    place(top, bpDelete1Image, 6, 1);
    spDelete1Image = pageNumberField(p);
    place(top, spDelete1Image, 6, 3);
    bpDeleteallImage = pictureButton(p, englishPicture("button_del_all_image.png"));
    disable(bpDeleteallImage);
    place(top, bpDeleteallImage, 6, 4);

    bpStopScan = pictureButton(p, englishPicture("button_stop_scan.png"));
    disable(bpStopScan);
    place(top, bpStopScan, 4, 3);
    bpEndSession = pictureButton(p, englishPicture("button_end_session.png"));
    disable(bpEndSession);
    place(top, bpEndSession, 2, 4);

    // The status picture starts as the offline picture from the Common folder, which is the same
    // for every language.
    bmpScannerStatus = new wxStaticBitmap(p, wxID_ANY, picture("images/Common/status_offline.png"),
                                          wxDefaultPosition, wxDefaultSize, 0);
    place(top, bmpScannerStatus, 3, 3);
    lblScannerStatus = label(p, "Scanner Status:", 13);
    place(top, lblScannerStatus, 3, 1);

    lblSImagesScanned = label(p, "Images Scanned", 13);
    place(top, lblSImagesScanned, 5, 6);
    mtxtSImagesScanned = textField(p, wxSize(100, -1));
    disable(mtxtSImagesScanned);
    place(top, mtxtSImagesScanned, 5, 7);

    chkMergePDF = new wxCheckBox(p, wxID_ANY, "Merge PDF", wxDefaultPosition, wxDefaultSize, 0);
    // Merge PDF starts checked, with a 6-pixel border instead of 5.
    chkMergePDF->SetValue(true);
    place(top, chkMergePDF, 6, 6, wxALL, 6);

    lblAutoStart = label(p, "Auto Start", 13);
    place(top, lblAutoStart, 8, 1);
    wxArrayString autoStartItems;
    autoStartItems.Add("No");
    autoStartItems.Add("Yes");
    // The items are built here directly, so this choice keeps its default width and index 0
    // selects "No".
    ChAutoStart = new wxChoice(p, wxID_ANY, wxDefaultPosition, wxDefaultSize, autoStartItems, 0);
    ChAutoStart->SetSelection(0);
    place(top, ChAutoStart, 8, 3);

    lblMaxDocLength = label(p, "Max Doc Length (mm)", 13);
    place(top, lblMaxDocLength, 10, 1);
    // The slider starts at 140 in a range of 25 to 400, and with wxSL_LABELS it shows those
    // numbers.
    slMaxDocLength = new wxSlider(p, wxID_ANY, 140, 25, 400, wxDefaultPosition, wxSize(200, -1),
                                  wxSL_HORIZONTAL | wxSL_LABELS);
    slMaxDocLength->SetFont(verdana(11));
    // This panel has a light background, so the slider's text takes the system button text colour
    // instead of white.
    slMaxDocLength->SetForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT));
    place(top, slMaxDocLength, 10, 3);

    lblLanguage = label(p, "Language", 13);
    lblLanguage->SetForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT));
    place(top, lblLanguage, 12, 1);
    // The language names read the same in every language.
    wxArrayString languages;
    languages.Add("English");
    languages.Add(wxString::FromUTF8("繁體中文"));
    languages.Add(wxString::FromUTF8("简体中文"));
    ChLang = new wxChoice(p, wxID_ANY, wxDefaultPosition, wxDefaultSize, languages, 0);
    // Index 0 selects English at start.
    ChLang->SetSelection(0);
    place(top, ChLang, 12, 3);

    bpSettingOK = pictureButton(p, englishPicture("button_OK.png"));
    disable(bpSettingOK);
    // The settings OK button has a 10-pixel border, wider than the rest of the page.
    place(top, bpSettingOK, 13, 1, wxALL, 10);

    finish(pnlScanTop, top);
    pageSizer->Add(pnlScanTop, 1, wxEXPAND | wxALL, 5);

    pnlScanStatus = new wxPanel(pnlScan, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                wxTAB_TRAVERSAL | wxBORDER_RAISED);
    pnlScanStatus->SetFont(verdana(12));
    pnlScanStatus->SetBackgroundColour(kPageBackground);
    wxGridBagSizer* status = gridBag();
    p = pnlScanStatus;

    lblScanStatus = label(p, "Scan Status", 20);
    place(status, lblScanStatus, 2, 1);
    lblImagesScanned = label(p, "Images Scanned", wxSize(230, -1));
    place(status, lblImagesScanned, 4, 1);
    mtxtImagesScanned = textField(p, wxSize(200, -1));
    disable(mtxtImagesScanned);
    place(status, mtxtImagesScanned, 4, 2);
    lblPaperDetected = label(p, "Paper Detected", wxSize(130, -1));
    place(status, lblPaperDetected, 4, 5);
    mtxtPaperDetected = textField(p, wxSize(300, -1));
    disable(mtxtPaperDetected);
    place(status, mtxtPaperDetected, 4, 6);
    lblImagesStored = label(p, "Images Stored on Scanner");
    place(status, lblImagesStored, 5, 1);
    mtxtImagesStored = textField(p, wxSize(200, -1));
    disable(mtxtImagesStored);
    place(status, mtxtImagesStored, 5, 2);
    lblMemoryAvailable = label(p, "Memory Available");
    place(status, lblMemoryAvailable, 6, 1);
    mtxtMemoryAvailable = textField(p, wxSize(200, -1));
    disable(mtxtMemoryAvailable);
    place(status, mtxtMemoryAvailable, 6, 2);
    bpGetStatus = pictureButton(p, englishPicture("button_scan_status.png"));
    disable(bpGetStatus);
    // The button starts hidden and disabled, yet bindHandlers still connects its click.
    hide(bpGetStatus);
    place(status, bpGetStatus, 8, 1);
    lblStatus = label(p, "Status");
    place(status, lblStatus, 5, 5);
    mtxtStatus = textField(p, wxSize(300, -1));
    disable(mtxtStatus);
    place(status, mtxtStatus, 5, 6);

    finish(pnlScanStatus, status);
    pageSizer->Add(pnlScanStatus, 1, wxEXPAND | wxALL, 5);

    finish(pnlScan, pageSizer);
    // Only this AddPage passes true, so Scan is the page selected at start, matching the menu's
    // highlighted Scan button.
    NBMain->AddPage(pnlScan, "Scan", true);
}

void GUIFrame::buildConnectionPage() {
    pnlConnection = new wxPanel(NBMain, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    auto* pageSizer = new wxBoxSizer(wxVERTICAL);

    pnlConnectionInner = new wxPanel(pnlConnection, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                     wxTAB_TRAVERSAL | wxBORDER_RAISED);
    pnlConnectionInner->SetFont(verdana(12));
    pnlConnectionInner->SetBackgroundColour(kPageBackground);
    wxGridBagSizer* grid = gridBag();
    wxPanel* p = pnlConnectionInner;

    lblConnection = label(p, "Connection", 20);
    place(grid, lblConnection, 2, 1);
    lblCIpAdd = label(p, "Scanner Name or IP Address");
    place(grid, lblCIpAdd, 4, 1);
    // This field handles Enter and Tab the same way as the Scan page's address field; its Enter
    // goes to On_CIpAdd_Enter.
    CIpAdd = textField(p, wxSize(300, -1), wxTE_PROCESS_ENTER | wxTE_PROCESS_TAB);
    keepTabInField(CIpAdd);
    place(grid, CIpAdd, 4, 2);
    // The Connect button shows the scanner-status picture.
    bpConnect = pictureButton(p, englishPicture("button_scanner_status.png"));
    disable(bpConnect);
    place(grid, bpConnect, 8, 1);
    // Holds the configuration last sent; never shown.
    mtxtConfigEcho = textField(p, wxSize(300, -1));
    hide(mtxtConfigEcho);
    // Column 14 is far to the right of the visible fields, and the hidden field keeps no room
    // because it is placed without the reserve flag.
    place(grid, mtxtConfigEcho, 4, 14);
    lblScannerName = label(p, "Scanner Name:");
    place(grid, lblScannerName, 6, 1);
    mtxtScannerName = textField(p, wxSize(300, -1));
    disable(mtxtScannerName);
    place(grid, mtxtScannerName, 6, 2);
    lblCSessionId = label(p, "Session ID");
    place(grid, lblCSessionId, 7, 1);
    mtxtCSessionId = textField(p, wxSize(300, -1), wxTE_PROCESS_ENTER);
    disable(mtxtCSessionId);
    place(grid, mtxtCSessionId, 7, 2);
    lblLastError = label(p, "Last Error");
    place(grid, lblLastError, 5, 1);
    mtxtLastError = textField(p, wxSize(300, -1));
    disable(mtxtLastError);
    place(grid, mtxtLastError, 5, 2);

    finish(pnlConnectionInner, grid);
    pageSizer->Add(pnlConnectionInner, 1, wxEXPAND | wxALL, 10);
    finish(pnlConnection, pageSizer);
    NBMain->AddPage(pnlConnection, "Connection", false);
}

void GUIFrame::buildProfilePage() {
    pnlProfile = new wxPanel(NBMain, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    pnlProfile->SetFont(verdana(12, wxFONTWEIGHT_BOLD));
    // Text and background share the window colour, so only the dark inner panel and its white
    // labels can be seen.
    pnlProfile->SetForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    pnlProfile->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    // The outer panel asks for 1200 pixels of height and the inner panel for 1400.
    pnlProfile->SetMinSize(wxSize(-1, 1200));
    auto* pageSizer = new wxBoxSizer(wxVERTICAL);

    pnlProfileInner = new wxPanel(pnlProfile, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    pnlProfileInner->SetFont(verdana(12));
    pnlProfileInner->SetBackgroundColour(kDarkBackground);
    pnlProfileInner->SetMinSize(wxSize(-1, 1400));
    wxGridBagSizer* grid = gridBag();
    wxPanel* p = pnlProfileInner;

    lblProfile = whiteLabel(p, "Profile");
    lblProfile->SetBackgroundColour(kDarkBackground);
    place(grid, lblProfile, 1, 1);
    // Sorted, but "1" to "8" sort as given.
    pdProfile = choice(p, {"1", "2", "3", "4", "5", "6", "7", "8"}, 0, wxCB_SORT);
    place(grid, pdProfile, 1, 2);

    lblColor = whiteLabel(p, "Color Mode");
    place(grid, lblColor, 2, 1);
    // Index 3 makes "Color_BW" the starting colour mode.
    pdColor = choice(p, {"Color", "Gray", "BW", "Color_BW"}, 3);
    place(grid, pdColor, 2, 2);

    lblDPI = whiteLabel(p, "DPI");
    place(grid, lblDPI, 3, 1);
    pdDPI = choice(p, {"300", "200"}, 0);
    place(grid, pdDPI, 3, 2);

    lblSide = whiteLabel(p, "Scanning Side");
    place(grid, lblSide, 4, 1);
    // Index 1 makes "Simplex" the starting side.
    pdSide = choice(p, {"Duplex", "Simplex"}, 1);
    place(grid, pdSide, 4, 2);

    lblBlankPage = whiteLabel(p, "Skip Blank Page");
    place(grid, lblBlankPage, 5, 1);
    pdBlankPage = choice(p, {"No", "Yes"}, 0);
    place(grid, pdBlankPage, 5, 2);

    lblOutputFormat = whiteLabel(p, "Output Format");
    place(grid, lblOutputFormat, 6, 1);
    // There are exactly two items: On_pdOutputFormat_Change undoes a refused change by flipping
    // between these two indices.
    pdOutputFormat = choice(p, {"Images", "Single Page Color PDF+BW"}, 0);
    place(grid, pdOutputFormat, 6, 2);

    lblAutoBright = whiteLabel(p, "Color Auto Brightness");
    place(grid, lblAutoBright, 7, 1);
    pdAutoBright = choice(p, {"None", "Automatic"}, 0);
    place(grid, pdAutoBright, 7, 2);

    lblBinMode = whiteLabel(p, "Binarization Mode");
    place(grid, lblBinMode, 8, 1);
    pdBinMode = choice(p, {"iThresholding", "None"}, 0);
    place(grid, pdBinMode, 8, 2);

    // The blanks keep the label as wide as the longer labels of its column.
    lblContrast = whiteLabel(p, "Contrast" + wxString(' ', 26), wxSize(kPairLabelWidth, -1));
    place(grid, lblContrast, 8, 4, kReserve);
    slContrast = profileSlider(p, -50, 50);
    slContrast->SetFont(wxFont(10, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                               "System-ui"));
    // Rows 8 to 14 pair a label in column 4 with a slider in column 6, and every pair reserves its
    // cells while hidden.
    place(grid, slContrast, 8, 6, kReserve);

    lblBS = whiteLabel(p, "Background Smoothing");
    place(grid, lblBS, 9, 1);
    // BSCheck shows the pair in columns 4 and 6 of this row only while the advanced item is
    // selected, and hides it again when PDF output refuses that item.
    pdBS = choice(p, {"None", "Automatic", "Automatic - Advanced"}, 0);
    place(grid, pdBS, 9, 2);
    lblBSAgg = whiteWrappingLabel(p, "Background Smoothing Agg");
    place(grid, lblBSAgg, 9, 4, kReserve);
    slBSAgg = profileSlider(p, -10, 10);
    place(grid, slBSAgg, 9, 6, kReserve);

    lblFB = whiteLabel(p, "Foreground Boldness");
    place(grid, lblFB, 10, 1);
    // FBCheck follows the same rule as background smoothing, using this row's label and slider
    // pair.
    pdFB = choice(p, {"None", "Automatic", "Automatic - Advanced"}, 0);
    place(grid, pdFB, 10, 2);
    lblFBAgg = whiteWrappingLabel(p, "Foreground Aggressivenes");
    place(grid, lblFBAgg, 10, 4, kReserve);
    slFBAgg = profileSlider(p, -10, 10);
    place(grid, slFBAgg, 10, 6, kReserve);

    lblCDO = whiteLabel(p, "Color Drop Out");
    place(grid, lblCDO, 11, 1);
    // CDOCheck shows this row's aggressiveness pair only for the Predominant and Multiple items.
    pdCDO = choice(p, {"None", "Red", "Green", "Blue", "Orange", "OrangeAndRed", "Predominant", "Multiple"}, 0);
    place(grid, pdCDO, 11, 2);
    lblCDOAgg = whiteWrappingLabel(p, "Aggressiveness");
    place(grid, lblCDOAgg, 11, 4, kReserve);
    slCDOAgg = profileSlider(p, -10, 10);
    place(grid, slCDOAgg, 11, 6, kReserve);

    lblBalMode = whiteLabel(p, "Color Balance Mode");
    place(grid, lblBalMode, 12, 1);
    // CBMCheck shows the red, blue and green sliders only for Manual, and shows the aggressiveness
    // pair in row 13 only for the advanced mode.
    pdBalMode = choice(p, {"None", "Automatic", "Automatic - Advanced", "Manual"}, 0);
    place(grid, pdBalMode, 12, 2);
    lblBalAgg = whiteLabel(p, "Color Balance Agressiveness", wxSize(230, -1));
    // The aggressiveness pair sits in columns 1 and 2 below the mode, with a fixed width of 230,
    // instead of in the wrapping label column.
    place(grid, lblBalAgg, 13, 1, kReserve);
    slBalAgg = profileSlider(p, -2, 2);
    place(grid, slBalAgg, 13, 2, kReserve);
    lblBalRed = whiteWrappingLabel(p, "Color Balance Red");
    place(grid, lblBalRed, 12, 4, kReserve);
    slBalRed = profileSlider(p, -50, 50);
    place(grid, slBalRed, 12, 6, kReserve);
    lblBalBlue = whiteWrappingLabel(p, "Color Balance Blue");
    place(grid, lblBalBlue, 13, 4, kReserve);
    slBalBlue = profileSlider(p, -50, 50);
    place(grid, slBalBlue, 13, 6, kReserve);
    lblBalGreen = whiteWrappingLabel(p, "Color Balance Green");
    place(grid, lblBalGreen, 14, 4, kReserve);
    slBalGreen = profileSlider(p, -50, 50);
    place(grid, slBalGreen, 14, 6, kReserve);

    bpApply = pictureButton(p, englishPicture("button_apply.png"));
    disable(bpApply);
    // Apply reserves its cell even while hidden; the save button beside it does not.
    place(grid, bpApply, 15, 1, wxALIGN_BOTTOM | wxRESERVE_SPACE_EVEN_IF_HIDDEN);
    bpProfileOK = pictureButton(p, englishPicture("button_save.png"));
    disable(bpProfileOK);
    place(grid, bpProfileOK, 15, 2, wxALIGN_BOTTOM);
    // Apply stores the profile; this button is kept but never offered.
    hide(bpProfileOK);

    finish(pnlProfileInner, grid);
    pageSizer->Add(pnlProfileInner, 1, wxEXPAND | wxALL, 10);
    finish(pnlProfile, pageSizer);
    NBMain->AddPage(pnlProfile, "Profile", false);
}

void GUIFrame::buildOutputPage() {
    pnlOutput = new wxPanel(NBMain, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    pnlOutput->SetFont(verdana(12));
    // The outer panel has the window colour, and the fields sit on the dark inner panel.
    pnlOutput->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    auto* pageSizer = new wxBoxSizer(wxVERTICAL);

    pnlOutputInner = new wxPanel(pnlOutput, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    pnlOutputInner->SetFont(verdana(12));
    pnlOutputInner->SetBackgroundColour(kDarkBackground);
    wxGridBagSizer* grid = gridBag();
    wxPanel* p = pnlOutputInner;

    LBFormat = new wxListBox(p, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0);
    // The list shows each token's form text, in the order fileNameTokens() gives them; a selection
    // goes to On_LBitemSelected.
    for (const FileNameToken& row : fileNameTokens()) {
        LBFormat->Append(row.formText);
    }
    LBFormat->SetMinSize(wxSize(-1, 360));
    // The list spans rows 6 to 11 of column 1, beside the prefix and sequence-number fields.
    place(grid, LBFormat, 6, 1, wxALL, 5, 6, 1);

    lblPrefix = whiteLabel(p, "Filename Prefix");
    place(grid, lblPrefix, 6, 2);
    // The prefix starts as "Image".
    mtxtPrefix = textField(p, wxSize(200, -1), 0, "Image");
    place(grid, mtxtPrefix, 6, 3);

    lblSeqNo = whiteLabel(p, "Sequence Number ");
    place(grid, lblSeqNo, 7, 2);
    // The sequence field's key presses go to On_mtxtsqno_char, bound in the table below.
    mtxtsqno = textField(p);
    mtxtsqno->SetMinSize(wxSize(200, -1));
    place(grid, mtxtsqno, 7, 3);
    lblSeqMin = whiteLabel(p, "(Minimum 3 digits)");
    // The hint spans three columns, so its text does not widen column 4.
    place(grid, lblSeqMin, 7, 4, wxALL, 5, 1, 3);

    lblFormat = whiteLabel(p, "Filename Format");
    place(grid, lblFormat, 16, 1);
    // The pattern is built from the token list only, never typed.
    mtxtFormat = textField(p);
    mtxtFormat->SetMinSize(wxSize(450, -1));
    disable(mtxtFormat);
    place(grid, mtxtFormat, 16, 2, wxALL, 5, 1, 2);
    bpDeleteFormat = pictureButton(p, picture("images/Common/arrow_back.png"), wxBU_AUTODRAW);
    place(grid, bpDeleteFormat, 16, 4);
    bpDelAllFormat = pictureButton(p, picture("images/Common/arrow_doubleback.png"), wxBU_AUTODRAW);
    place(grid, bpDelAllFormat, 16, 5);

    lblOutputDir = whiteLabel(p, "Output Destination");
    place(grid, lblOutputDir, 17, 1);
    dpOutputDir = new wxDirPickerCtrl(p, wxID_ANY, wxEmptyString, "Select a folder", wxDefaultPosition,
                                      wxSize(450, -1), wxDIRP_DIR_MUST_EXIST | wxDIRP_SMALL);
    place(grid, dpOutputDir, 17, 2, wxALL, 5, 1, 10);

    bpOutputOK = pictureButton(p, englishPicture("button_OK.png"));
    place(grid, bpOutputOK, 18, 1);
    bpOutputCancel = pictureButton(p, englishPicture("button_cancel.png"));
    place(grid, bpOutputCancel, 18, 2);

    finish(pnlOutputInner, grid);
    pageSizer->Add(pnlOutputInner, 1, wxEXPAND | wxALL, 10);
    finish(pnlOutput, pageSizer);
    NBMain->AddPage(pnlOutput, "Output Option", false);
}

void GUIFrame::buildLogPage() {
    pnlLog = new wxPanel(NBMain, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    // The log page asks for only 100 pixels of height, and the editor below takes all the
    // remaining height.
    pnlLog->SetMinSize(wxSize(-1, 100));
    auto* sizer = new wxBoxSizer(wxVERTICAL);

    bpGetLog = pictureButton(pnlLog, englishPicture("button_scanner_log.png"));
    disable(bpGetLog);
    sizer->Add(bpGetLog, 0, wxALL, 5);
    // The log-file field is fixed at 300 by 28 pixels.
    mtxtLogFile = textField(pnlLog, wxSize(300, 28));
    sizer->Add(mtxtLogFile, 0, wxALL, 5);

    stcLog = new wxStyledTextCtrl(pnlLog, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, wxEmptyString);
    stcLog->SetUseTabs(true);
    stcLog->SetTabWidth(4);
    stcLog->SetIndent(4);
    stcLog->SetTabIndents(true);
    stcLog->SetBackSpaceUnIndents(true);
    stcLog->SetViewEOL(false);
    stcLog->SetViewWhiteSpace(false);
    // Margin 2 is given no width, so only the line-number margin 0 and the fold margin 1 show.
    stcLog->SetMarginWidth(2, 0);
    stcLog->SetIndentationGuides(true);
    stcLog->SetReadOnly(false);
    stcLog->SetMarginType(1, wxSTC_MARGIN_SYMBOL);
    stcLog->SetMarginMask(1, wxSTC_MASK_FOLDERS);
    stcLog->SetMarginWidth(1, 16);
    // Margin 1 shows only the fold symbols and responds to clicks.
    stcLog->SetMarginSensitive(1, true);
    // The "fold" property turns folding on, so the fold symbols have folds to mark.
    stcLog->SetProperty("fold", "1");
    stcLog->SetFoldFlags(wxSTC_FOLDFLAG_LINEBEFORE_CONTRACTED | wxSTC_FOLDFLAG_LINEAFTER_CONTRACTED);
    stcLog->SetMarginType(0, wxSTC_MARGIN_NUMBER);
    // Margin 0 is wide enough for the text "_99999" in the line-number style, so five-digit line
    // numbers fit.
    stcLog->SetMarginWidth(0, stcLog->TextWidth(wxSTC_STYLE_LINENUMBER, "_99999"));

    struct FoldMarker {
        int marker;
        int symbol;
        bool boxed;  // drawn black on white
    };
    // The plus and minus symbols mark closed and open folds; the rest are defined as empty symbols
    // and draw nothing.
    const FoldMarker markers[] = {
        {wxSTC_MARKNUM_FOLDER, wxSTC_MARK_BOXPLUS, true},
        {wxSTC_MARKNUM_FOLDEROPEN, wxSTC_MARK_BOXMINUS, true},
        {wxSTC_MARKNUM_FOLDERSUB, wxSTC_MARK_EMPTY, false},
        {wxSTC_MARKNUM_FOLDEREND, wxSTC_MARK_BOXPLUS, true},
        {wxSTC_MARKNUM_FOLDEROPENMID, wxSTC_MARK_BOXMINUS, true},
        {wxSTC_MARKNUM_FOLDERMIDTAIL, wxSTC_MARK_EMPTY, false},
        {wxSTC_MARKNUM_FOLDERTAIL, wxSTC_MARK_EMPTY, false},
    };
    // Every marker is defined first, and only the boxed ones are then given black and white.
    for (const FoldMarker& m : markers) {
        stcLog->MarkerDefine(m.marker, m.symbol, wxNullColour, wxNullColour);
        if (m.boxed) {
            stcLog->MarkerSetBackground(m.marker, wxColour("BLACK"));
            stcLog->MarkerSetForeground(m.marker, wxColour("WHITE"));
        }
    }
    stcLog->SetSelBackground(true, wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT));
    stcLog->SetSelForeground(true, wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT));
    // A light grey background sets the log apart from the page.
    stcLog->SetBackgroundColour(wxColour(224, 224, 224));
    sizer->Add(stcLog, 1, wxEXPAND | wxALL, 5);

    finish(pnlLog, sizer);
    NBMain->AddPage(pnlLog, "Log", false);
}

void GUIFrame::buildSettingPanel() {
    pnlSetting = new wxPanel(m_splitter2, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    auto* outer = new wxBoxSizer(wxVERTICAL);
    pnlSettingInner = new wxPanel(pnlSetting, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    auto* inner = new wxBoxSizer(wxVERTICAL);

    lblScannerSetting = label(pnlSettingInner, "Scanner Current Setting", 9);
    inner->Add(lblScannerSetting, 0, wxALL, 5);

    // Read-only: the rows show the scanner's configuration as last read.
    gridSetting = new wxGrid(pnlSettingInner, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0);
    // The grid has 21 rows by 2 columns, and passing true hands ownership of the table to the
    // grid.
    gridSetting->SetTable(new FittingRowsTable(21, 2), true, wxGrid::wxGridSelectCells);
    // The wrapping renderer is what gives a long value its extra lines, and FittingRowsTable's
    // AutoSizeRow then sizes the row to them.
    gridSetting->SetDefaultRenderer(new wxGridCellAutoWrapStringRenderer);
    gridSetting->EnableEditing(false);
    gridSetting->EnableGridLines(true);
    gridSetting->EnableDragGridSize(false);
    gridSetting->SetMargins(0, 0);
    // The name column is 185 pixels wide and the value column 136; the user may drag either wider.
    gridSetting->SetColSize(0, 185);
    gridSetting->SetColSize(1, 136);
    gridSetting->EnableDragColMove(false);
    gridSetting->EnableDragColSize(true);
    gridSetting->SetColLabelValue(0, "Property");
    gridSetting->SetColLabelValue(1, "Value");
    gridSetting->SetColLabelSize(30);
    gridSetting->SetColLabelAlignment(wxALIGN_CENTER, wxALIGN_CENTER);
    gridSetting->EnableDragRowSize(true);
    // wxGRID_AUTOSIZE makes the row-label column as wide as its labels need.
    gridSetting->SetRowLabelSize(wxGRID_AUTOSIZE);
    gridSetting->SetRowLabelAlignment(wxALIGN_CENTER, wxALIGN_CENTER);
    gridSetting->SetDefaultCellAlignment(wxALIGN_LEFT, wxALIGN_TOP);
    inner->Add(gridSetting, 0, wxALL, 5);

    finish(pnlSettingInner, inner);
    outer->Add(pnlSettingInner, 1, wxEXPAND | wxALL, 5);
    finish(pnlSetting, outer);
}

void GUIFrame::bindHandlers() {
    // Each row gives the source, event type, id, handler and the handler's name. The rows are
    // copied into m_bindings so that the destructor can disconnect exactly what was connected
    // here.
    const Binding rows[] = {
        {this, wxEVT_ACTIVATE, wxID_ANY, wxActivateEventHandler(GUIFrame::OnActivate), "OnActivate"},
        {this, wxEVT_ACTIVATE_APP, wxID_ANY, wxActivateEventHandler(GUIFrame::OnActivateApp), "OnActivateApp"},
        {this, wxEVT_CLOSE_WINDOW, wxID_ANY, wxCloseEventHandler(GUIFrame::OnClose), "OnClose"},
        {bpMyScan, wxEVT_BUTTON, wxID_ANY, wxCommandEventHandler(GUIFrame::OnMyScanClick), "OnMyScanClick"},
        {bpMyConnection, wxEVT_BUTTON, wxID_ANY, wxCommandEventHandler(GUIFrame::OnMyConnectionClick),
         "OnMyConnectionClick"},
        {bpMyProfile, wxEVT_BUTTON, wxID_ANY, wxCommandEventHandler(GUIFrame::OnMyProfileClick),
         "OnMyProfileClick"},
        {bpMyOutput, wxEVT_BUTTON, wxID_ANY, wxCommandEventHandler(GUIFrame::OnMyOutputClick), "OnMyOutputClick"},
        {bpMyLog, wxEVT_BUTTON, wxID_ANY, wxCommandEventHandler(GUIFrame::OnMyLangClick), "OnMyLangClick"},
        {bpMyAbout, wxEVT_BUTTON, wxID_ANY, wxCommandEventHandler(GUIFrame::OnMyAboutClick), "OnMyAboutClick"},
        {NBMain, wxEVT_NOTEBOOK_PAGE_CHANGED, wxID_ANY, wxBookCtrlEventHandler(GUIFrame::OnNBPageChanged),
         "OnNBPageChanged"},
        {NBMain, wxEVT_NOTEBOOK_PAGE_CHANGING, wxID_ANY, wxBookCtrlEventHandler(GUIFrame::OnNBPageChanging),
         "OnNBPageChanging"},
        {SIPAdd, wxEVT_TEXT_ENTER, wxID_ANY, wxCommandEventHandler(GUIFrame::On_SIPAdd_Enter), "On_SIPAdd_Enter"},
        {bpStartSession, wxEVT_BUTTON, wxID_ANY, wxCommandEventHandler(GUIFrame::On_StartSession_Click),
         "On_StartSession_Click"},
        {bpStartScan, wxEVT_BUTTON, wxID_ANY, wxCommandEventHandler(GUIFrame::On_StartScan_Click),
         "On_StartScan_Click"},
        {bpGet1Image, wxEVT_BUTTON, wxID_ANY, wxCommandEventHandler(GUIFrame::On_Get1Image_Click),
         "On_Get1Image_Click"},
        {bpGetAllImage, wxEVT_BUTTON, wxID_ANY, wxCommandEventHandler(GUIFrame::On_GetAllImage_Click),
         "On_GetAllImage_Click"},
        {bpDelete1Image, wxEVT_BUTTON, wxID_ANY, wxCommandEventHandler(GUIFrame::On_Delete1Image_Click),
         "On_Delete1Image_Click"},
        {bpDeleteallImage, wxEVT_BUTTON, wxID_ANY, wxCommandEventHandler(GUIFrame::On_DeleteallImage_Click),
         "On_DeleteallImage_Click"},
        {bpStopScan, wxEVT_BUTTON, wxID_ANY, wxCommandEventHandler(GUIFrame::On_StopScan_Click),
         "On_StopScan_Click"},
        {bpEndSession, wxEVT_BUTTON, wxID_ANY, wxCommandEventHandler(GUIFrame::On_EndSession_Click),
         "On_EndSession_Click"},
        {ChLang, wxEVT_CHOICE, wxID_ANY, wxCommandEventHandler(GUIFrame::On_ChLang_Change), "On_ChLang_Change"},
        {bpSettingOK, wxEVT_BUTTON, wxID_ANY, wxCommandEventHandler(GUIFrame::On_SettingOK_Click),
         "On_SettingOK_Click"},
        // On_SettingCancel_Click has no control; the status button comes
        // straight after the settings OK button.
        {bpGetStatus, wxEVT_BUTTON, wxID_ANY, wxCommandEventHandler(GUIFrame::On_GetStatus_Click),
         "On_GetStatus_Click"},
        {CIpAdd, wxEVT_TEXT_ENTER, wxID_ANY, wxCommandEventHandler(GUIFrame::On_CIpAdd_Enter), "On_CIpAdd_Enter"},
        {bpConnect, wxEVT_BUTTON, wxID_ANY, wxCommandEventHandler(GUIFrame::On_Connect_Click), "On_Connect_Click"},
        {pdProfile, wxEVT_CHOICE, wxID_ANY, wxCommandEventHandler(GUIFrame::On_pdProfile_Change),
         "On_pdProfile_Change"},
        {pdColor, wxEVT_CHOICE, wxID_ANY, wxCommandEventHandler(GUIFrame::On__pdColor_Change),
         "On__pdColor_Change"},
        {pdDPI, wxEVT_CHOICE, wxID_ANY, wxCommandEventHandler(GUIFrame::On_pdDPI_Change), "On_pdDPI_Change"},
        {pdSide, wxEVT_CHOICE, wxID_ANY, wxCommandEventHandler(GUIFrame::On_pdSide_Change), "On_pdSide_Change"},
        {pdBlankPage, wxEVT_CHOICE, wxID_ANY, wxCommandEventHandler(GUIFrame::On__pdBlankPage_Change),
         "On__pdBlankPage_Change"},
        {pdOutputFormat, wxEVT_CHOICE, wxID_ANY, wxCommandEventHandler(GUIFrame::On_pdOutputFormat_Change),
         "On_pdOutputFormat_Change"},
        {pdAutoBright, wxEVT_CHOICE, wxID_ANY, wxCommandEventHandler(GUIFrame::On_pdAutoBright_Change),
         "On_pdAutoBright_Change"},
        {pdBinMode, wxEVT_CHOICE, wxID_ANY, wxCommandEventHandler(GUIFrame::On_pdBinMode_Change),
         "On_pdBinMode_Change"},
        {pdBS, wxEVT_CHOICE, wxID_ANY, wxCommandEventHandler(GUIFrame::On_pdBS_Change), "On_pdBS_Change"},
        {pdFB, wxEVT_CHOICE, wxID_ANY, wxCommandEventHandler(GUIFrame::On_pdFB_Change), "On_pdFB_Change"},
        {pdCDO, wxEVT_CHOICE, wxID_ANY, wxCommandEventHandler(GUIFrame::On_pdCDO_Change), "On_pdCDO_Change"},
        {pdBalMode, wxEVT_CHOICE, wxID_ANY, wxCommandEventHandler(GUIFrame::On__pdBalMode_Change),
         "On__pdBalMode_Change"},
        {bpApply, wxEVT_BUTTON, wxID_ANY, wxCommandEventHandler(GUIFrame::On_Apply_Click), "On_Apply_Click"},
        {bpProfileOK, wxEVT_BUTTON, wxID_ANY, wxCommandEventHandler(GUIFrame::On_ProfileOK_Click),
         "On_ProfileOK_Click"},
        {LBFormat, wxEVT_LISTBOX, wxID_ANY, wxCommandEventHandler(GUIFrame::On_LBitemSelected),
         "On_LBitemSelected"},
        {mtxtsqno, wxEVT_CHAR, wxID_ANY, wxKeyEventHandler(GUIFrame::On_mtxtsqno_char), "On_mtxtsqno_char"},
        {bpDeleteFormat, wxEVT_BUTTON, wxID_ANY, wxCommandEventHandler(GUIFrame::On_DeleteFormatClick),
         "On_DeleteFormatClick"},
        {bpDelAllFormat, wxEVT_BUTTON, wxID_ANY, wxCommandEventHandler(GUIFrame::On_DelAllFormatClick),
         "On_DelAllFormatClick"},
        {bpOutputOK, wxEVT_BUTTON, wxID_ANY, wxCommandEventHandler(GUIFrame::On_OutputOK_Click),
         "On_OutputOK_Click"},
        {bpOutputCancel, wxEVT_BUTTON, wxID_ANY, wxCommandEventHandler(GUIFrame::On_OutputCancel_Click),
         "On_OutputCancel_Click"},
        {bpGetLog, wxEVT_BUTTON, wxID_ANY, wxCommandEventHandler(GUIFrame::On_bpGetLog_Clicked),
         "On_bpGetLog_Clicked"},
        // Each timer's id keeps its ticks apart from the other's.
        {this, wxEVT_TIMER, kScanStatusTimerId, wxTimerEventHandler(GUIFrame::OnTimer2Start), "OnTimer2Start"},
        {this, wxEVT_TIMER, kSessionTimerId, wxTimerEventHandler(GUIFrame::OnTimerStart), "OnTimerStart"},
    };
    // Adding or removing a row without changing kBindingCount stops the build.
    static_assert(sizeof(rows) / sizeof(rows[0]) == kBindingCount, "one row per bound handler");

    for (std::size_t i = 0; i < kBindingCount; ++i) {
        m_bindings[i] = rows[i];
        const Binding& row = m_bindings[i];
        // The sink comes from sinkOf, so the destructor, which calls the same function, passes the
        // same value.
        row.source->Connect(row.id, row.type, row.handler, nullptr, sinkOf(row));
    }
}

void GUIFrame::m_splitter4OnIdle(wxIdleEvent&) {
    // 200 repeats the split position set in the constructor, applied after the first sizing;
    // Disconnect then leaves the sash to the user.
    m_splitter4->SetSashPosition(200, true);
    m_splitter4->Disconnect(wxEVT_IDLE, wxIdleEventHandler(GUIFrame::m_splitter4OnIdle), nullptr, this);
}

void GUIFrame::m_splitter2OnIdle(wxIdleEvent&) {
    // 963 repeats the notebook panel's fixed width, and since this splitter has no sash, the
    // position then stays fixed.
    m_splitter2->SetSashPosition(963, true);
    m_splitter2->Disconnect(wxEVT_IDLE, wxIdleEventHandler(GUIFrame::m_splitter2OnIdle), nullptr, this);
}
