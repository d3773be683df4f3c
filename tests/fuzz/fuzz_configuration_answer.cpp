// The scanner's configuration answer as the settings grid shows it: the
// answer's check, every row's cell, and the echo of the body.
#include "FuzzSupport.h"

#include "scanner/Choices.h"
#include "scanner/ConfigurationRecord.h"
#include "settings/TextConv.h"

#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::initProgram();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string body = fuzzsupport::bytes(data, size);
    // The configuration field shows what the scanner sent.
    fromUtf8(body);

    const auto configuration = parseConfigurationAnswer(body);
    if (!configuration) {
        return 0;
    }
    FUZZ_CHECK(configuration->is_object());
    int displayRows = 0;
    const auto cells = configurationCells(*configuration, [&](const std::string& value) {
        ++displayRows;
        const ChoiceItem* entry = findConfigValueText(value);
        return entry != nullptr ? *entry->text : wxString();
    });
    int expectedDisplayRows = 0;
    const auto& rows = configurationGridRows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const bool present = configuration->contains(rows[i].member);
        switch (rows[i].cell) {
        case ConfigCell::DisplayText:
            ++expectedDisplayRows;
            break;
        case ConfigCell::JsonText:
        case ConfigCell::YesNo:
            // Every number and yes-or-no row shows something.
            FUZZ_CHECK(!cells[i].empty());
            FUZZ_CHECK(present || cells[i] == "null");
            break;
        }
    }
    // Every display-text row was present as a string, so each was turned
    // into its text once.
    FUZZ_CHECK(displayRows == expectedDisplayRows);
    return 0;
}
