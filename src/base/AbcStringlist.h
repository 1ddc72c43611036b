#pragma once

#include "base/Object.h"
#include "base/Text.h"

#include <vector>

namespace kestrin {

enum TDuplicates { dupIgnore, dupAccept, dupError };

/// Texts, each with an object that the list does not own, kept in the order of their code units.
class TAbcStringlist {
public:
    /// What to do with a text that is already there. An error is an `EStringListError`.
    TDuplicates Duplicates = dupIgnore;

    TAbcStringlist(bool ignoreCase, bool storeUpperCase) : FIgnoreCase(ignoreCase), FStoreUpperCase(storeUpperCase) {}

    int Count() const { return static_cast<int>(FLines.size()); }
    const TString& operator[](int index) const { return FLines.at(index).Text; }
    TObject* Object(int index) const { return FLines.at(index).Object; }
    void Delete(int index) { FLines.erase(FLines.begin() + index); }
    void Clear() { FLines.clear(); }

    /// These answer the new line's index, or -1 for an empty text or an ignored duplicate.
    int InsertSorted(TStringView text) { return AddSortedObject(text, nullptr); }
    int AddSortedObject(TStringView text, TObject* object);

    /// -1 when absent.
    int Find(TStringView text) const;

    bool IgnoreCase() const { return FIgnoreCase; }
    bool StoreUpperCase() const { return FStoreUpperCase; }
    /// Switching it on converts the lines that are there.
    void SetStoreUpperCase(bool upper);

private:
    struct TLine {
        TString Text;
        TObject* Object;
    };

    TString KeyOf(TStringView text) const { return FIgnoreCase ? UpperCase(text) : TString(text); }
    int PlaceOf(const TString& key) const;

    std::vector<TLine> FLines;
    bool FIgnoreCase;
    bool FStoreUpperCase;
};

} // namespace kestrin
