// Takes a screenshot of the main window on each page in each language, the
// Profile page also with every optional pair shown, and of the About window,
// so that anyone can look at the layout. Built and run by scripts/screenshots
// against the repository's pictures, in a temporary install folder of its
// own: the real install folder and its settings are never touched.
//
//   screenshots IMAGES-FOLDER OUTPUT-FOLDER
#include "VELDOMain.h"
#include "scanner/ConfigurationRecord.h"
#include "settings/InstallPaths.h"
#include "ui/forms/AboutFrame.h"

#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace fs = std::filesystem;

namespace {

// Set once in main before any folder below is asked for; every path in this run lies under it.
std::string g_root;  // the temporary install root, ending in "/"

}  // namespace

namespace install {

// The frame's install folders, all under the temporary root. Each static is built on its first
// call and kept, so g_root must already be set then.
const std::string& appFolder() {
    static const std::string folder = g_root + "app/";
    return folder;
}

const std::string& logFolder() {
    static const std::string folder = g_root + "log/";
    return folder;
}

const std::string& tmpFolder() {
    static const std::string folder = g_root + "tmp/";
    return folder;
}

}  // namespace install

namespace {

// The index is the language number written to the settings file and picks the file prefix: 1 gives
// "tc-".
const char* const kLanguages[] = {"en", "tc", "sc"};
// In notebook page order; index 2 is the Profile page that the every-pair shot selects again.
const char* const kPages[] = {"scan", "connection", "profile", "output", "log"};

// The main frame with the members a screenshot needs in reach.
class ShotFrame : public VELDOFrame {
public:
    using VELDOFrame::VELDOFrame;
    using VELDOFrame::NBMain;

    // The settings grid as a configuration read fills it, with the longest
    // value texts a scanner can report.
    void showSettings() {
        // A fixed answer, so each language's grid shows the same long values.
        const auto record = parseConfigurationAnswer(
            R"({"Configuration":{"AutoStart":1,"BackgroundSmoothingAggressiveness":-10,)"
            R"("BackgroundSmoothingMode":"AutomaticAdvanced","BinarizationContrast":-50,)"
            R"("BinarizationMode":"iThresholding","ColorAutoBrightnessMode":"Automatic",)"
            R"("ColorBalanceAggressiveness":-2,"ColorBalanceBlue":-50,"ColorBalanceGreen":-50,)"
            R"("ColorBalanceMode":"AutomaticAdvanced","ColorBalanceRed":-50,"ColorDropOut":"OrangeAndRed",)"
            R"("ColorDropOutAggressiveness":-10,"ColorMode":"Color_BW","DPI":300,)"
            R"("ForegroundBoldnessAggressiveness":-10,"ForegroundBoldnessMode":"AutomaticAdvanced",)"
            R"("MaxDocumentLength":400,"OutputType":"SinglePageColorPDFPlus2TIFs","ScanSide":"Duplex",)"
            R"("SkipBlankPages":1}})");
        const auto cells =
            configurationCells(*record, [this](const std::string& value) { return LangConfigConvert(value); });
        // Rows and cells share an index: row i gets its label in column 0 and its value in column
        // 1.
        const auto& rows = configurationGridRows();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            gridSetting->SetCellValue(static_cast<int>(i), 0, *rows[i].label);
            gridSetting->SetCellValue(static_cast<int>(i), 1, cells[i]);
        }
    }

    // Shows every aggressiveness and colour-balance label and slider, for the extra Profile shot.
    void showEveryOptionalPair() {
        for (wxWindow* window : {static_cast<wxWindow*>(lblBSAgg), static_cast<wxWindow*>(slBSAgg),
                                 static_cast<wxWindow*>(lblFBAgg), static_cast<wxWindow*>(slFBAgg),
                                 static_cast<wxWindow*>(lblCDOAgg), static_cast<wxWindow*>(slCDOAgg),
                                 static_cast<wxWindow*>(lblBalAgg), static_cast<wxWindow*>(slBalAgg),
                                 static_cast<wxWindow*>(lblBalRed), static_cast<wxWindow*>(slBalRed),
                                 static_cast<wxWindow*>(lblBalBlue), static_cast<wxWindow*>(slBalBlue),
                                 static_cast<wxWindow*>(lblBalGreen), static_cast<wxWindow*>(slBalGreen)}) {
            window->Show();
        }
    }
};

// Runs the event loop for the given time so pending drawing, events and idle work are done; the 10
// ms sleep keeps it from spinning.
void pump(int milliseconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < until) {
        wxTheApp->Yield(true);
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Reads the window's pixels back from the display, as they are on screen.
bool save(wxTopLevelWindow* window, const std::string& path) {
    // XGetImage reads the screen, not the window, so the window is raised and given 400 ms to come
    // on top and redraw; anything over it would show.
    window->Raise();
    pump(400);
    const wxRect rect = window->GetScreenRect();
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return false;
    XImage* pixels = XGetImage(display, DefaultRootWindow(display), rect.x, rect.y, rect.width, rect.height,
                               AllPlanes, ZPixmap);
    bool saved = false;
    if (pixels != nullptr) {
        wxImage shot(rect.width, rect.height);
        for (int y = 0; y < rect.height; ++y) {
            for (int x = 0; x < rect.width; ++x) {
                const unsigned long pixel = XGetPixel(pixels, x, y);
                // The shifts fit a visual whose red, green and blue masks are 0xff0000, 0x00ff00
                // and 0x0000ff, giving 0 to 255 for each.
                shot.SetRGB(x, y, (pixel & pixels->red_mask) >> 16, (pixel & pixels->green_mask) >> 8,
                            pixel & pixels->blue_mask);
            }
        }
        XDestroyImage(pixels);
        saved = shot.SaveFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG);
    }
    XCloseDisplay(display);
    // Prints the path, or "cannot write" and the path, once a display was opened.
    std::printf("%s%s\n", saved ? "" : "cannot write ", path.c_str());
    return saved;
}

bool shootLanguage(int language, const std::string& out) {
    // Each frame is built after its language number is written to the settings file under the
    // temporary app folder.
    std::ofstream(install::appFolder() + "JSON/lastsetting.json") << "{\"Language\":" << language << "}";
    auto* frame = new ShotFrame(nullptr);
    frame->Move(0, 0);
    frame->Show();
    frame->showSettings();
    bool ok = true;
    const std::string prefix = out + "/" + kLanguages[language] + "-";
    for (int page = 0; page < 5; ++page) {
        frame->NBMain->SetSelection(page);
        // The save comes first so each page is shot even after a failed one; e.g. language 1, page
        // 3 writes "tc-3-output.png".
        ok = save(frame, prefix + std::to_string(page) + "-" + kPages[page] + ".png") && ok;
    }
    frame->NBMain->SetSelection(2);
    frame->showEveryOptionalPair();
    ok = save(frame, prefix + "2-profile-every-pair.png") && ok;
    // Destroy defers the deletion; the pump lets it happen before the next frame is built.
    frame->Destroy();
    pump(100);
    return ok;
}

// The About window as the About button shows it, with a 320 by 240 scanner
// picture.
bool shootAbout(const std::string& out) {
    wxImage picture(320, 240);
    picture.SetRGB(wxRect(0, 0, 320, 240), 90, 120, 160);
    auto* about = new AboutFrame(nullptr, wxID_ANY, "Tessaly", wxDefaultPosition, wxSize(400, 800),
                                 wxCAPTION | wxTAB_TRAVERSAL | wxSTAY_ON_TOP | wxCLOSE_BOX);
    // Sized to the picture after creation, replacing the 400 by 800 given to the constructor.
    about->SetSize(picture.GetWidth(), picture.GetHeight());
    about->Move(0, 0);
    about->Show();
    about->bmpAboutPicture->SetBitmap(wxBitmap(picture));
    about->pnlAboutPicture->Layout();
    const bool ok = save(about, out + "/about.png");
    about->Destroy();
    pump(100);
    return ok;
}

class ShotApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

}  // namespace

// Creates the ShotApp object for wx without defining main, so main below can set up the folders
// before wx starts.
wxIMPLEMENT_APP_NO_MAIN(ShotApp);

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s IMAGES-FOLDER OUTPUT-FOLDER\n", argv[0]);
        return 2;
    }
    // Made absolute so the images link works from inside the temporary root.
    const fs::path images = fs::absolute(argv[1]);
    const std::string out = fs::absolute(argv[2]).string();
    fs::create_directories(out);

    std::string pattern = (fs::temp_directory_path() / "veldo-screenshots-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("screenshots: mkdtemp");
        return 1;
    }
    // Set before wx starts, since the install folders keep the value of their first call.
    g_root = pattern + "/";
    fs::create_directories(g_root + "app/JSON");
    fs::create_directories(g_root + "log");
    fs::create_directories(g_root + "tmp");
    fs::create_directory_symlink(images, g_root + "app/images");

    int status = 1;
    if (wxEntryStart(argc, argv)) {
        // SetActiveTarget returns the former target, deleted here; only warnings and worse reach
        // stderr.
        delete wxLog::SetActiveTarget(new wxLogStderr);
        wxLog::SetLogLevel(wxLOG_Warning);
        wxTheApp->CallOnInit();
        bool ok = true;
        // Every language and the About window are shot even after a failure; the status is 0 only
        // if every file was saved.
        for (int language = 0; language < 3; ++language) ok = shootLanguage(language, out) && ok;
        ok = shootAbout(out) && ok;
        wxTheApp->OnExit();
        wxEntryCleanup();
        status = ok ? 0 : 1;
    } else {
        std::fprintf(stderr, "screenshots: no display\n");
    }
    // Removed whether or not a display was found; the images link is removed, not the folder it
    // points to.
    fs::remove_all(g_root);
    return status;
}
