/*
 * Edits the keys and access conditions of MIFARE cards, for all sectors together or for one at a
 * time. LoadSector reads them from the registry into the page's own members, Command changes those
 * members, and the Refresh methods show them. Apply turns them back into stored values and writes
 * them to the UI's settings object and the registry. The page works with simpler terms than the
 * card, namely two shorthands for keys and separate rights to read and write, so loading and
 * saving each translate between the two.
 */
#include "pages/encoding/rfid/mifare.h"

#include "core/base/crc32.h"
#include "core/encoders/mifare_security.h"
#include "core/printer/printer_model.h"
#include "pages/encoding/rfid/mifare_ids.h"

namespace {

using enum MifareSecurity::Key;

// Shorthands: key A with the factory's value, and whatever the data key is.
constexpr int kDefaultKey = -1;
// Neither shorthand reaches the stored settings: CardDataKey and Apply replace them with a real
// key first.
constexpr int kSameAsData = -2;

// The key of cards as they come from the factory. A model whose cards come with another states it in its description.
constexpr const char* kFactoryKey = "7C3E9A15D2B4";

// An empty text in the model's description counts as no key stated.
OString DefaultKey(const PrinterModel* model) {
    const OString stated = model->Text("MifareDefaultKey");
    return stated.IsEmpty() ? OString(kFactoryKey) : stated;
}

// From the most open to the most closed. Writing is never more open than reading.
enum DataRight { kEitherKey, kOnlyKeyB, kNever };
// Unlike the data rights, these numbers are loaded and saved as they are, with no table in
// between.
enum TrailerAccess { kTrailerKeyA = 1, kTrailerKeyB = 3, kTrailerNever = 7 };

// Ties a condition number, as it is stored, to the two DataRight values that the page shows for
// it.
struct DataAccess {
    int condition;
    int read, write;
};
// Two pairs of the card's access conditions give the same rights. The first of a pair is the one that is saved.
constexpr DataAccess kDataAccess[] = {
    {0, kEitherKey, kEitherKey}, {6, kEitherKey, kOnlyKeyB}, {4, kEitherKey, kOnlyKeyB}, {2, kEitherKey, kNever},
    {1, kEitherKey, kNever},     {3, kOnlyKeyB, kOnlyKeyB},  {5, kOnlyKeyB, kNever},     {7, kNever, kNever},
};

// Returns the first match, so the order of the rows matters. Condition 4 loads as reading with
// either key and writing with key B; saving those rights finds the row of 6 first and stores 6. If
// nothing matches, the first row is returned.
template <class Predicate>
const DataAccess& FindDataAccess(Predicate matches) {
    const DataAccess* found = std::ranges::find_if(kDataAccess, matches);
    return found != std::end(kDataAccess) ? *found : kDataAccess[0];
}

// Must stay in the order of DataRight, starting at 0, because FillAccessLists uses a right as a
// position in this array.
constexpr UChoice<int> kDataRights[] = {
    {IDS_MIFARE_EITHER_KEY, kEitherKey}, {IDS_MIFARE_KEY_B, kOnlyKeyB}, {IDS_MIFARE_NEVER, kNever}};

// Init binds keyEdits by position in this list, so both need the same length. Each id also needs a
// case in ValueOfEdit, whose result VerifyOkay uses without a test for null.
constexpr std::array kKeyEditIds = {IDC_MIFARE_DATA_A_VALUE,    IDC_MIFARE_DATA_B_VALUE, IDC_MIFARE_TRAILER_A_VALUE,
                                    IDC_MIFARE_TRAILER_B_VALUE, IDC_MIFARE_NEW_A,        IDC_MIFARE_NEW_B};

}  // namespace

void ppMifareSecurity::Init() {
    prtpage::Init();
    allSectorsBox.Bind(this, IDC_MIFARE_ALL_SECTORS);
    sectors.Bind(this, IDC_MIFARE_SECTOR);
    dataKeys.Bind(this,
                  {{IDC_MIFARE_DATA_DEFAULT, kDefaultKey}, {IDC_MIFARE_DATA_A, kKeyA}, {IDC_MIFARE_DATA_B, kKeyB}});
    trailerKeys.Bind(
        this, {{IDC_MIFARE_TRAILER_SAME, kSameAsData}, {IDC_MIFARE_TRAILER_A, kKeyA}, {IDC_MIFARE_TRAILER_B, kKeyB}});
    for (size_t i = 0; i < keyEdits.size(); ++i)
        keyEdits[i].Bind(this, kKeyEditIds[i], MifareSecurity::kKeyLength);
    changeBox.Bind(this, IDC_MIFARE_CHANGE);
    readList.Bind(this, IDC_MIFARE_READ);
    writeList.Bind(this, IDC_MIFARE_WRITE);
    trailerList.Bind(this, IDC_MIFARE_TRAILER_ACCESS);

    // Just the choice of sector comes from the UI's object. The keys and rights follow with the
    // first full refresh, which uses these two values to find them.
    allSectorsSame = ui->GetMifareSecurity().IsAllSectorsSameSecurity();
    sector = ui->GetMifareSecurity().GetSectorNumber();
}

void ppMifareSecurity::LoadSector() {
    // A local object takes the loaded values, so the UI's own settings stay as they are until
    // Apply.
    MifareSecurity stored;
    allSectorsSame ? stored.Load(registry) : stored.LoadSectorData(registry, sector);

    dataKey = {stored.GetDataAuthenticationKey(), stored.GetDataAuthenticationKeyValue()};
    trailerKey = {stored.GetSecurityAuthenticationKey(), stored.GetSecurityAuthenticationKeyValue()};
    // A sector that was never given a key has the factory's.
    const OString defaultKey = DefaultKey(GetModel());
    // The shorthand stands for key A alone. Key B keeps its own choice even if its value equals
    // the default.
    if (dataKey.choice == kKeyA && (dataKey.value.IsEmpty() || dataKey.value == defaultKey))
        dataKey = {kDefaultKey, defaultKey};
    // Comes after the data key is settled, since it compares with that. A default data key counts
    // as key A here, so a trailer stored with key A becomes "same as data" and takes over the data
    // key's value.
    if (trailerKey.choice == CardDataKey().choice)
        trailerKey = {kSameAsData, dataKey.value};

    changesSecurity = stored.IsSecurityChanged();
    newKeyA = stored.GetKeyAValue();
    newKeyB = stored.GetKeyBValue();
    const DataAccess& access =
        FindDataAccess([&](const DataAccess& row) { return row.condition == stored.GetDataAccess(); });
    readAccess = access.read;
    writeAccess = access.write;
    trailerAccess = stored.GetSecurityAccess();
    // The entries of the write list depend on the read right, which may just have changed.
    writeList.InvalidateContent();
}

ppMifareSecurity::Key ppMifareSecurity::CardDataKey() const {
    return {dataKey.choice == kDefaultKey ? kKeyA : dataKey.choice, dataKey.value};
}

// The edits for key A and key B of one purpose share a value, as one of the two is chosen at a
// time. Null marks an id that is no key edit, which Command relies on.
OString* ppMifareSecurity::ValueOfEdit(int id) {
    switch (id) {
    case IDC_MIFARE_DATA_A_VALUE:
    case IDC_MIFARE_DATA_B_VALUE:
        return &dataKey.value;
    case IDC_MIFARE_TRAILER_A_VALUE:
    case IDC_MIFARE_TRAILER_B_VALUE:
        return &trailerKey.value;
    case IDC_MIFARE_NEW_A:
        return &newKeyA;
    case IDC_MIFARE_NEW_B:
        return &newKeyB;
    default:
        return nullptr;
    }
}

// A full refresh reads the sector again and replaces what the page holds. Any other just redraws
// the controls from the members.
void ppMifareSecurity::Refresh(bool full) {
    if (full)
        LoadSector();
    RefreshSector();
    RefreshKeys();
    RefreshAccess();
}

void ppMifareSecurity::RefreshSector() {
    allSectorsBox.SetCheck(allSectorsSame);
    WM_Enable({IDC_MIFARE_SECTOR_LABEL, IDC_MIFARE_SECTOR}, !allSectorsSame);
    if (allSectorsSame) {
        sectors.ResetContent();
        return;
    }
    // Starts at the number of entries already there: an emptied list gets every sector, a filled
    // one gets none twice.
    for (int number = sectors.GetCount(); number < MifareSecurity::kSectorCount; ++number)
        sectors.AddString(IDS_MIFARE_FIRST_SECTOR + number, number);
    sectors.SetCurSelData(sector);
}

void ppMifareSecurity::RefreshKeys() {
    dataKeys.SetCurSelData(dataKey.choice);
    ShowSecret(IDC_MIFARE_DATA_A_VALUE, dataKey.value, dataKey.choice == kKeyA);
    ShowSecret(IDC_MIFARE_DATA_B_VALUE, dataKey.value, dataKey.choice == kKeyB);

    trailerKeys.SetCurSelData(trailerKey.choice);
    // The trailer can't pick the data's key by name, as "same as data" already says that. With the
    // default data key, the button for key A is the disabled one.
    WM_Enable(IDC_MIFARE_TRAILER_A, CardDataKey().choice != kKeyA);
    WM_Enable(IDC_MIFARE_TRAILER_B, CardDataKey().choice != kKeyB);
    ShowSecret(IDC_MIFARE_TRAILER_A_VALUE, trailerKey.value, trailerKey.choice == kKeyA);
    ShowSecret(IDC_MIFARE_TRAILER_B_VALUE, trailerKey.value, trailerKey.choice == kKeyB);
}

void ppMifareSecurity::RefreshAccess() {
    changeBox.SetCheck(changesSecurity);
    ShowSecret(IDC_MIFARE_NEW_A, newKeyA, changesSecurity, {IDC_MIFARE_NEW_A_LABEL});
    ShowSecret(IDC_MIFARE_NEW_B, newKeyB, changesSecurity, {IDC_MIFARE_NEW_B_LABEL});
    WM_Enable({IDC_MIFARE_READ_LABEL, IDC_MIFARE_READ, IDC_MIFARE_WRITE_LABEL, IDC_MIFARE_WRITE,
               IDC_MIFARE_TRAILER_ACCESS_LABEL, IDC_MIFARE_TRAILER_ACCESS},
              changesSecurity);
    // The lists need their entries before a selection can be made in them.
    FillAccessLists();
    readList.SetCurSelData(readAccess);
    writeList.SetCurSelData(writeAccess);
    trailerList.SetCurSelData(trailerAccess);
}

void ppMifareSecurity::FillAccessLists() {
    if (!changesSecurity) {
        for (UComboBox* list : {&readList, &writeList, &trailerList})
            list->ResetContent();
        return;
    }
    if (readList.GetCount() == 0) {
        readList.Fill(kDataRights);
        trailerList.Fill(
            {{IDS_MIFARE_KEY_A, kTrailerKeyA}, {IDS_MIFARE_KEY_B, kTrailerKeyB}, {IDS_MIFARE_NEVER, kTrailerNever}});
        // The write list was emptied along with the read list, so it has to be filled again even
        // if the read right is unchanged.
        writeList.InvalidateContent();
    }
    // Leaves out rights more open than the read right. With reading limited to key B, which is 1,
    // the list starts at the second entry and offers key B and never.
    if (writeList.RefreshContent())
        writeList.Fill(std::span(kDataRights).subspan(readAccess));
}

bool ppMifareSecurity::Command(WORD id, WORD code, long) {
    if (IsRefreshing())
        return kNoRefresh;
    if (OString* value = ValueOfEdit(id); value && code == EN_CHANGE) {
        WM_GetText(id, *value);
        return Typed();
    }
    // The buttons with a meaning of their own come first. Any other click is taken for one of the
    // key choices, and ChooseKeys reads both groups again.
    if (id == IDC_MIFARE_ALL_SECTORS && code == BN_CLICKED)
        TurnTo(allSectorsBox.GetCheck(), sector);
    else if (id == IDC_MIFARE_SECTOR && code == CBN_SELCHANGE)
        TurnTo(allSectorsSame, sectors.GetCurSelData());
    else if (id == IDC_MIFARE_CHANGE && code == BN_CLICKED)
        changesSecurity = changeBox.GetCheck();
    else if (code == BN_CLICKED)
        ChooseKeys();
    else if (code == CBN_SELCHANGE)
        ChooseAccess(id);
    else
        return kNoRefresh;
    return kRefresh;
}

// Values that are refused are dropped.
void ppMifareSecurity::TurnTo(bool allSectors, int sectorNumber) {
    // Saving must come before the two assignments below, because Apply uses the members to decide
    // where the values go. Otherwise the old sector's keys would be written to the new one.
    if (VerifyOkay())
        Apply();
    allSectorsSame = allSectors;
    sector = sectorNumber;
    LoadSector();
}

void ppMifareSecurity::ChooseKeys() {
    dataKey.choice = dataKeys.GetCurSelData();
    if (dataKey.choice == kDefaultKey)
        dataKey.value = DefaultKey(GetModel());
    // A key has one value, so a trailer that uses the data's key has none of its own.
    trailerKey.choice = trailerKeys.GetCurSelData();
    // Compares with the data key just chosen above. If the trailer uses key B and the data key
    // changes from A to B, the trailer becomes "same as data" and its own value is replaced.
    if (trailerKey.choice == kSameAsData || trailerKey.choice == CardDataKey().choice)
        trailerKey = {kSameAsData, dataKey.value};
}

void ppMifareSecurity::ChooseAccess(WORD id) {
    if (id == IDC_MIFARE_READ) {
        readAccess = readList.GetCurSelData();
        writeList.InvalidateContent();
    } else if (id == IDC_MIFARE_WRITE) {
        writeAccess = writeList.GetCurSelData();
    } else if (id == IDC_MIFARE_TRAILER_ACCESS) {
        trailerAccess = trailerList.GetCurSelData();
    }
    // Keeps writing at least as closed as reading. If reading changes to never, which is 2, a
    // write right of 0 rises to 2, the one entry that the shortened list still has.
    writeAccess = std::max(writeAccess, readAccess);
}

// The keys in use are those whose edits are enabled. Each short one gets its own message.
bool ppMifareSecurity::VerifyOkay() {
    // Goes on after a refusal, so that one pass reports every short key.
    bool okay = true;
    for (const int id : kKeyEditIds) {
        if (WM_IsEnabled(id) && ValueOfEdit(id)->GetLength() != MifareSecurity::kKeyLength)
            okay = RefuseField(id, IDS_MIFARE_BAD_KEY, IDS_MIFARE_CAPTION);
    }
    return okay;
}

void ppMifareSecurity::Apply() {
    // Without the right to shared settings, neither the settings object nor the registry is
    // touched here.
    if (!ui->Permits(UserRight::kSharedSettings))
        return prtpage::Apply();
    const Key data = CardDataKey();
    const Key& trailer = trailerKey.choice == kSameAsData ? data : trailerKey;
    // Each pair in which writing is no more open than reading has a row, so a pair kept in order
    // by ChooseAccess is found.
    const DataAccess& access =
        FindDataAccess([&](const DataAccess& row) { return row.read == readAccess && row.write == writeAccess; });

    MifareSecurity& stored = ui->GetMifareSecurity();
    stored.AllSectorsSameSecurity(allSectorsSame);
    stored.SetDataAuthenticationKey(data.choice);
    stored.SetDataAuthenticationKeyValue(data.value);
    stored.SetSecurityAuthenticationKey(trailer.choice);
    stored.SetSecurityAuthenticationKeyValue(trailer.value);
    stored.SecurityIsChanged(changesSecurity);
    stored.SetKeyAValue(newKeyA);
    stored.SetKeyBValue(newKeyB);
    stored.SetDataAccess(access.condition);
    stored.SetSecurityAccess(trailerAccess);
    allSectorsSame ? stored.Save(registry) : stored.SaveSectorData(registry, sector);
    prtpage::Apply();
}

// Sums the page's members, not the stored object. The sector and the choice of all sectors count
// too, so turning to another sector changes the result.
unsigned long ppMifareSecurity::GetCurrentCRC32() const {
    return CRC32Of(dataKey.choice, dataKey.value, trailerKey.choice, trailerKey.value, changesSecurity, newKeyA,
                   newKeyB, readAccess, writeAccess, trailerAccess, allSectorsSame, sector);
}
