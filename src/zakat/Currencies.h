#pragma once
// The currencies the zakat calculator converts into: 159 rows, each a code and a name,
// in the order of the currency list (row 66, the Indonesian rupiah, is the default of
// "selectedCurrency"). A row's CurrencyEntity holds the address that answers its rate.
#include <string>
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
    const char* name;
};
constexpr int kDefaultCurrency = 66;
const std::vector<CurrencyRow>& currencyRows();

// The list dialog's rows: key i, label "name (code)", a CurrencyEntity as extra object
// whose address is made by quoteUrl(code). The array retains the entities (`owned`).
struct CurrencyTable {
    ve::RefPtr<ve::Array<DialogListViewEntity>> rows;
    ve::RefPtr<ve::Array<CurrencyEntity>> owned;
    CurrencyEntity* at(int index) const;
};
template <class QuoteUrl>
CurrencyTable makeCurrencyTable(QuoteUrl quoteUrl) {
    CurrencyTable t;
    t.rows = ve::make<ve::Array<DialogListViewEntity>>();
    t.owned = ve::make<ve::Array<CurrencyEntity>>();
    int key = 0;
    for (const CurrencyRow& r : currencyRows()) {
        auto entity = ve::make<CurrencyEntity>(r.name, r.code, quoteUrl(std::string(r.code)));
        t.owned->push(entity.get());
        auto row = ve::make<DialogListViewEntity>(key++, std::string(r.name) + " (" + r.code + ")", entity.get());
        t.rows->push(row.get());
    }
    return t;
}

}  // namespace zakat
