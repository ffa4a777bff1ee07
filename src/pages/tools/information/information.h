#pragma once

#include "frame/prtpage.h"
#include "ui/edit.h"
#include "ui/text_panel.h"

class OFile;

// A read-only report in tabs, which the user can rebuild and save. A subclass makes it in RefreshInformation.
// Lines may mark text as [b]bold[/b] or [i]italic[/i]. The template needs the four controls of information_ids.h.
class CONFIGBASE_API ppInformation : public prtpage {
public:
    DECLARE_PAGE(ppInformation)

    void Init() override;
    void Destroy() override { Info_Clear(); }

    void Info_Clear();
    void Info_Title(const UStringResource& text);
    void Info_Tab(const UStringResource& title);
    // These add to the last tab, and do nothing before there is one.
    void Info_Header(const UStringResource& text) { WriteInfoHeader(LastTab(), text.Load(this)); }
    void Info_Line(const UStringResource& text) { WriteInfoLine(LastTab(), text.Load(this)); }
    void Info_Item(const UStringResource& name, const UStringResource& value);
    // In points.
    void Info_TabStop(int stop) { Info_TabStops(1, &stop); }
    void Info_TabStops(int first, int second);
    void Info_TabStops(int count, const int* stops);

    void SetDisplayTitle(int tab, const OString& title);
    void WriteInfoHeader(int tab, const OString& text);
    void WriteInfoLine(int tab, const OString& text);
    void UpdateTabs();
    // A negative `scrollPosition` leaves the scrolling alone.
    void ShowTab(int tab, int selectionStart, int selectionEnd, int scrollPosition);

    void SaveText(OFile& file) const;
    void SaveRichText(OFile& file) const;
    void SaveHTML(OFile& file) const;

protected:
    void Refresh(bool full) override;
    bool Command(WORD id, WORD code, long control) override;
    bool Notify(WORD id, UINT code, NMHDR* header) override;
    // False closes the dialog.
    virtual bool RefreshInformation() { return false; }

private:
    int LastTab() const { return static_cast<int>(report.size()) - 1; }
    TextPanel* Panel(int tab) { return tab >= 0 && tab <= LastTab() ? &report[tab] : nullptr; }
    bool Rebuild();
    void ShowLines(const TextPanel& panel);
    void ScrollTo(int position);
    void SwitchTab();
    void Save();
    unsigned GetFileCodePage() const;

    UEdit text;
    int currentTab = 0;
    bool tabsChanged = true;
    std::vector<TextPanel> report;
};
