#include "core/fonts/custom_char_set.h"

namespace {
constexpr wchar_t kStoredSets[] = L"DATA:Custom Character Sets/List";
}

void CustomCharSetInfo::Exchange(KdsFields& fields) {
    fields.Field(L"Name", Name);
    fields.Field(L"SourceCodePage", SourceCodePage);
    fields.Field(L"Encoding", Table);
}

void CustomCharSetManager::Load(const PrinterModel* model) {
    Clear();
    LoadKind<CustomCharSetInfo>(model, kStoredSets);
}

KdsConflicts CustomCharSetManager::Save(const PrinterModel* model) const {
    return Store(model, kStoredSets);
}

EncodingTable CustomCharSetManager::GetEncodingTable(const OString& name) const {
    const int index = FindItem(name);
    EncodingTable table = index < 0 ? EncodingTable() : GetAt(index)->Table;
    table.SetSize(kEncodingTableSize);
    return table;
}
