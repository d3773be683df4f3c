// Small operations on controls shared by the frame's members.
#pragma once

#include <wx/choice.h>
#include <wx/window.h>

// Selects `index` when the choice holds such an item and clears the
// selection otherwise: an index from an edited settings file must not trip
// the toolkit's range check.
void selectChoice(wxChoice* choice, int index);

// Lays a window's contents out again from their current texts. Labels given
// new texts while their page was hidden keep a width measured before the
// page was first shown, and a stale width clips the text.
void relayout(wxWindow* root);

// The single-page colour PDF output scans in "Color_BW" and skips no blank
// page: with it both choices are fixed and disabled; otherwise usable.
void lockChoicesForPdf(wxChoice* colorMode, wxChoice* blankPage, bool pdfOutput);
