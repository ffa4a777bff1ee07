#pragma once

#include "printticket/xml/types.h"
#include "printticket/xml/xml_string.h"

#include <map>

// The words that stand for the shared enumerations in XML, and the small text services beside them.
namespace Corvane::PrintTicketLib {

inline constexpr wchar_t kNameAttribute[] = L"name";
inline constexpr wchar_t kTypeAttribute[] = L"type";
inline constexpr wchar_t kConstrainedAttribute[] = L"constrained";
inline constexpr wchar_t kDevmodeSnapshotName[] = L"DevmodeSnapshot";
inline constexpr wchar_t kTicketCommandName[] = L"TicketCommand";
inline constexpr wchar_t kAllowableFieldsName[] = L"AllowableFields";
inline constexpr wchar_t kSuppressFieldsName[] = L"SuppressFields";
inline constexpr wchar_t kSuppressGroupsName[] = L"SuppressGroups";
inline constexpr wchar_t kPageSetupGroupName[] = L"Page Setup";

inline constexpr wchar_t kFrameworkPrefix[] = L"psf";
inline constexpr wchar_t kKeywordsPrefix[] = L"psk";
inline constexpr wchar_t kDeclarationPrefix[] = L"xmlns";
inline constexpr wchar_t kUniquePrefix[] = L"corvane.driver.unique";
inline constexpr wchar_t kCommonValuePrefix[] = L"corvane.driver.printticket.required";
inline constexpr wchar_t kSchemaHost[] = L"http://schemas.corvane.example";

// The result codes of the Print Ticket API.
inline constexpr long kTicketNoConflict = 0x00040001;
inline constexpr long kTicketConflictResolved = 0x00040002;
inline constexpr long kTicketFormatError = static_cast<long>(0x80040003);
inline constexpr long kCapabilitiesFormatError = static_cast<long>(0x80040004);
inline constexpr long kDeltaTicketFormatError = static_cast<long>(0x80040005);

// The element's local name, without a copy. No element bears the keywords of None, Any and Custom.
CONFIGBASE_API std::wstring_view ElementKeyword(Types::ElementType type);
CONFIGBASE_API XmlString ElementTypeToString(Types::ElementType type);
CONFIGBASE_API Types::ElementType ElementTypeFromString(const XmlString& text);
CONFIGBASE_API XmlString ConstraintTypeToString(Types::ConstraintType type);
CONFIGBASE_API XmlString MandatoryTypeToString(Types::MandatoryType type);
CONFIGBASE_API Types::MandatoryType MandatoryTypeFromString(const XmlString& text);
CONFIGBASE_API XmlString ValueDataTypeToString(Types::ValueDataType type);
CONFIGBASE_API Types::ValueDataType ValueDataTypeFromString(const XmlString& text);
CONFIGBASE_API XmlString UnitTypeToString(Types::UnitType type);
CONFIGBASE_API Types::UnitType UnitTypeFromString(const XmlString& text);
CONFIGBASE_API XmlString PropertyGroupToString(Types::PropertyGroup groups);
CONFIGBASE_API Types::PropertyGroup PropertyGroupFromString(const XmlString& text);
CONFIGBASE_API XmlString ControlTypeToString(Types::ControlType type);
CONFIGBASE_API XmlString ControlDisplayHintToString(Types::ControlDisplayHint hint);
CONFIGBASE_API Types::ControlDisplayHint ControlDisplayHintFromString(const XmlString& text);

// ReloadStockList is written "ReloadStockList" but read only as "RefreshStockList", which is what drivers expect.
CONFIGBASE_API XmlString PrintTicketCommandToString(Types::PrintTicketCommand command);
CONFIGBASE_API Types::PrintTicketCommand PrintTicketCommandFromString(const XmlString& text);

CONFIGBASE_API const std::map<Types::CommonValueType, XmlString>& GetCommonValueNameMap();
CONFIGBASE_API Types::CommonValueType CommonValueTypeFromName(const XmlString& name);
CONFIGBASE_API Types::CommonValueType NormalizeCommonValueType(Types::CommonValueType type);
CONFIGBASE_API XmlString CommonValueTypeToSuffix(Types::CommonValueType type);
CONFIGBASE_API Types::CommonValueType CommonValueTypeFromSuffix(const XmlString& suffix);
// Takes a known suffix off the text: "100 mms" becomes "100".
CONFIGBASE_API Types::CommonValueType CommonValueTypeFromOptionName(XmlString& text);
CONFIGBASE_API Types::CommonValueType CommonValueTypeFromString(const XmlString& text);

// "Letter Size" becomes "optlettersize".
CONFIGBASE_API XmlString MakeOptionName(const XmlString& entry);
// The text behind "opt" (lower-cased) or behind "str" (as it is, and isFreeText is set); otherwise empty.
CONFIGBASE_API XmlString ParseOptionName(const XmlString& name, bool& isFreeText);

// Without escape only letters, digits, "_" and "-" survive. With it every XML character does, the upper half of
// Latin-1 as a character reference. Whatever doesn't survive becomes "_".
CONFIGBASE_API XmlString FilterNameCharacters(const XmlString& text, bool escape);
// Turns the references that FilterNameCharacters makes back into their characters.
CONFIGBASE_API XmlString UnescapeNameCharacters(const XmlString& text);

CONFIGBASE_API XmlString TicketErrorMessage(long code);
CONFIGBASE_API XmlString FormatCreationTime();
CONFIGBASE_API XmlString GetPtxLibVersion();

}  // namespace Corvane::PrintTicketLib
