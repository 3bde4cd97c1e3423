#pragma once
// The currencies the zakat calculator converts into: 164 rows, each a code and its name in
// English and Indonesian. The store keeps a row number ("selectedCurrency"; row 66, the
// Indonesian rupiah, is the default), so rows never move: the first 159 are the calculator's
// original list, a currency replaced since names its successor's code, and the successors
// that were missing follow. A row's CurrencyEntity holds the address that answers its rate.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/DialogListView.h"
#include "engine/base/array.h"
#include "engine/base/ref.h"

class CurrencyEntity : public ve::Ref {
public:
    CurrencyEntity(std::string name, std::string code, std::string quoteUrl)
        : name(std::move(name)), code(std::move(code)), quoteUrl(std::move(quoteUrl)) {}

    std::string name;
    std::string code;
    std::string quoteUrl;
};

namespace zakat {

struct CurrencyRow {
    const char* code;
    const char* name;           // English
    const char* nameIndonesian;
    const char* successor;      // the code that replaced this one, or null
};
constexpr int kDefaultCurrency = 66;
const std::vector<CurrencyRow>& currencyRows();

// The row of `code`, or -1.
int rowOfCode(const std::string& code);
// The row a choice of `row` stands for: its successor's for a replaced currency, else itself.
int currentRow(int row);
// A row's label in the list: "name (code)", and for a replaced currency what replaced it
// (`replacedBy` holds "%s", the successor's code).
std::string currencyLabel(const CurrencyRow& row, bool indonesian, const std::string& replacedBy);

// Alphabetical order of two labels, letters compared without their case.
bool labelBefore(const std::string& a, const std::string& b);

// The list dialog's rows, sorted by their label in the interface's language: key = the row
// number, label from currencyLabel, a CurrencyEntity (named in that language) as extra
// object whose address is made by quoteUrl(code). `owned` holds the entities in row order.
struct CurrencyTable {
    ve::RefPtr<ve::Array<DialogListViewEntity>> rows;
    ve::RefPtr<ve::Array<CurrencyEntity>> owned;
    CurrencyEntity* at(int row) const;
    int rowAtPosition(int position) const;  // the dialog's position → row number (-1 none)
    int positionOfRow(int row) const;       // row number → the dialog's position (0 none)
};
template <class QuoteUrl>
CurrencyTable makeCurrencyTable(QuoteUrl quoteUrl, bool indonesian, const std::string& replacedBy) {
    CurrencyTable t;
    t.rows = ve::make<ve::Array<DialogListViewEntity>>();
    t.owned = ve::make<ve::Array<CurrencyEntity>>();
    std::vector<std::pair<std::string, int>> labels;
    int key = 0;
    for (const CurrencyRow& r : currencyRows()) {
        auto entity = ve::make<CurrencyEntity>(indonesian ? r.nameIndonesian : r.name, r.code,
                                               quoteUrl(std::string(r.code)));
        t.owned->push(entity.get());
        labels.emplace_back(currencyLabel(r, indonesian, replacedBy), key++);
    }
    std::stable_sort(labels.begin(), labels.end(),
                     [](const auto& a, const auto& b) { return labelBefore(a.first, b.first); });
    for (const auto& [label, row] : labels) {
        auto entity = ve::make<DialogListViewEntity>(row, label, t.owned->at(static_cast<std::size_t>(row)));
        t.rows->push(entity.get());
    }
    return t;
}

}  // namespace zakat
