#pragma once

#include "controls/base/property_control.h"
#include "printticket/values/print_ticket_range.h"

// A parameter whose value is a number within optional bounds.
template <class T>
class CONFIGBASE_API PrintPropertyControl_Number : public PrintPropertyControl,
                                                   public Corvane::PrintTicketLib::PrintTicketRange_Base<T> {
public:
    using PrintPropertyControl::Deserialize;
    using PrintPropertyControl::Serialize;

    XmlString GetReport() override;
    void ImportXml_Derived(XmlReader& reader) override;
    void ExportXml_Derived(XmlWriter& writer, XmlDocument* document, bool capabilities) override;

protected:
    using Range = Corvane::PrintTicketLib::PrintTicketRange_Base<T>;

    explicit PrintPropertyControl_Number(Types::ControlType type);

    void Initialize_Control() override;
    PropertyBag Serialize_Control() const override;
    void Deserialize_Control(const PropertyBag& state) override;
    void ValidateSettings_Control() override;
    // As a percentage of the range, or as the number itself.
    bool SetNormalizedValue_Control(const XmlString& text, Types::CommonValueType unit) override;
    bool GetNormalizedValue_Control(XmlString& text, Types::CommonValueType unit) override;

    // Writes the default, the bounds and the step into the open ParameterDef.
    void ExportLimits(XmlWriter& writer) const;

private:
    double Span() const;
};

extern template class PrintPropertyControl_Number<int>;
extern template class PrintPropertyControl_Number<double>;

class CONFIGBASE_API PrintPropertyControl_Range : public PrintPropertyControl_Number<int> {
public:
    static constexpr Types::ControlType kControlType = Types::ControlType::IntRange;

    PrintPropertyControl_Range();
};

// Documents and reports show two decimals, whatever the precision of the range.
class CONFIGBASE_API PrintPropertyControl_DecimalRange : public PrintPropertyControl_Number<double> {
public:
    static constexpr Types::ControlType kControlType = Types::ControlType::DecimalRange;
    static constexpr int kDecimals = 2;

    PrintPropertyControl_DecimalRange();
};
