#pragma once

#include "controls/base/property_control.h"

// A parameter whose value is a text of bounded length.
class CONFIGBASE_API PrintPropertyControl_TextBox : public PrintPropertyControl {
public:
    static constexpr Types::ControlType kControlType = Types::ControlType::TextBox;

    PrintPropertyControl_TextBox();

    // A text is cut to the maximum length, and filled up to the minimum with "_".
    void SetText(const char* value) { SetText(OString(value)); }
    void SetText(const OString& value) { text = ConformValue(value); }
    void SetText(const XmlString& value);
    // This form alone takes the text as it stands.
    void SetDefaultValue(const char* value);
    void SetDefaultValue(const OString& value) { defaultValue = ConformValue(value); }
    void SetDefaultValue(const XmlString& value);
    void SetMinimumLength(int value) { minimumLength = value; }
    void SetMaximumLength(int value) { maximumLength = value; }

    OString GetText() const { return text; }
    OString GetDefaultValue() const { return defaultValue; }
    int GetMinimumLength() const { return minimumLength; }
    int GetMaximumLength() const { return maximumLength; }

    XmlString GetReport() override;
    void ImportXml_Derived(XmlReader& reader) override;
    void ExportXml_Derived(XmlWriter& writer, XmlDocument* document, bool capabilities) override;

protected:
    OString ConformValue(OString value) const;

    void Initialize_Control() override;
    PropertyBag Serialize_Control() const override;
    void Deserialize_Control(const PropertyBag& state) override;
    void ValidateSettings_Control() override;

private:
    static constexpr int kDefaultMaximumLength = 255;

    OString text;
    OString defaultValue;
    int minimumLength = 0;
    int maximumLength = kDefaultMaximumLength;
};
