// What DeviceCapabilities answers for the family's printers: their stocks, as papers.

#include "core/base/exception.h"
#include "core/media/stock_list.h"
#include "core/printer/devmode.h"
#include "core/printer/printer_info.h"
#include "core/printer/printer_model.h"
#include "family/family_api.h"

namespace {

// DC_PAPERNAMES uses fixed slots of 64 characters, a size that callers of DeviceCapabilities count
// on.
constexpr int kPaperNameSize = 64;

// The capability decides the element type of `output`, so the index advances by a WORD, a POINT or
// a whole name slot. The name at index 2 starts at character 128. Longer names are cut to 63
// characters and a NUL. Sizes are divided as integers, which drops any fraction of a paper unit.
void WritePaper(const Stock& stock, int index, WORD capability, void* output) {
    const OSize size = stock.GetPhysicalSize();
    if (capability == DC_PAPERS)
        static_cast<WORD*>(output)[index] = stock.GetID();
    else if (capability == DC_PAPERSIZE)
        static_cast<POINT*>(output)[index] = {size.cx / kMicronsPerPaperUnit, size.cy / kMicronsPerPaperUnit};
    else
        lstrcpynW(static_cast<wchar_t*>(output) + index * kPaperNameSize, stock.GetName(), kPaperNameSize);
}

}  // namespace

// Returns the number of entries, and fills `output` unless that is null.
extern "C" FAMILY_API DWORD WINAPI DrvDeviceCapabilities(HANDLE, wchar_t* printerName, WORD capability, void* output,
                                                         DEVMODEW*) {
    return ExceptionBoundary("DrvDeviceCapabilities", GDI_ERROR, [&]() -> DWORD {
        const std::unique_ptr<PrinterModel> model(PrinterModel::Create(PrinterInfo(printerName)));
        if (!model || (capability != DC_PAPERS && capability != DC_PAPERSIZE && capability != DC_PAPERNAMES))
            return GDI_ERROR;
        StockList list(model.get());
        list.Load();
        OTypedArray<Stock*> stocks;
        list.GetValidStocks(stocks);
        // A null `output` skips the writing but not the count, so a caller can ask for the count,
        // make room and call again. The stocks are loaded afresh both times.
        for (int i = 0; output && i < stocks.GetSize(); ++i)
            WritePaper(*stocks[i], i, capability, output);
        return stocks.GetSize();
    });
}
