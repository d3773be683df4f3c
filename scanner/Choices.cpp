/*
 * Looks up a scanner word in the choice tables, one table after another in a fixed order, and
 * returns the first item whose word matches exactly.
 */
#include "scanner/Choices.h"

#include <initializer_list>

namespace {

// A pointer range lets tables of different lengths share one initializer list.
struct ItemList {
    const ChoiceItem* begin;
    const ChoiceItem* end;
};

template <std::size_t N>
constexpr ItemList listOf(const ChoiceItem (&items)[N]) {
    return {items, items + N};
}

}  // namespace

const ChoiceItem* findConfigValueText(const std::string& word) {
    for (const ItemList& list :
         {listOf(SideChoice::items), listOf(ColorChoice::items), listOf(YesNoChoice::items),
          listOf(OutputChoice::items), listOf(AdvancedModeChoice::items), listOf(BalanceChoice::items),
          listOf(BinarizationChoice::items), listOf(DropOutChoice::items), listOf(AutoBrightChoice::items)}) {
        for (const ChoiceItem* item = list.begin; item != list.end; ++item) {
            // "None" appears in several tables; the first match found is AdvancedModeChoice's.
            if (word == item->word) {
                return item;
            }
        }
    }
    return nullptr;
}
