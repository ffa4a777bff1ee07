#pragma once

#include <memory>

#include "comm/monitor/plug_in.h"
#include "core/base/exception.h"
#include "core/printer/driver_factory.h"
#include "core/printer/printer_info.h"

namespace CommunicationLayer {

// The C callbacks that both tables have, over the plug-in object that a context holds.
template <class Interface>
struct PlugInCallbacks {
    // The family's subclass, from its module "CONFIG_" and the family's name, or else the plain class.
    static Interface* Create(const PrinterInfo& printer) {
        std::unique_ptr<Interface> plugIn(
            static_cast<Interface*>(DriverFactory::Create("CONFIG_" + printer.GetFamilyName(), Interface::kClassName)));
        if (!plugIn)
            plugIn = std::make_unique<Interface>();
        plugIn->Initialize(printer);
        return plugIn.release();
    }

    // Runs `action` on the context's object, bound to that context. Without one, the result is false or 0.
    template <class Action>
    static auto With(IO_INTERFACE_2* context, Action action) {
        using Result = std::invoke_result_t<Action, Interface&>;
        return ExceptionBoundary(Interface::kClassName, [&]() -> Result {
            auto* plugIn = context ? static_cast<Interface*>(context->plugIn) : nullptr;
            if (!plugIn)
                return Result();
            plugIn->Bind(context);
            return action(*plugIn);
        });
    }

    static void OnJobEvent(Interface& plugIn, DWORD event) {
        switch (event) {
        case kEventStartJob:
            return plugIn.OnStartJob();
        case kEventEndJob:
            return plugIn.OnEndJob();
        case kEventLastJob:
            return plugIn.OnLastJob();
        case kEventStartPage:
            return plugIn.OnStartPage();
        case kEventEndPage:
            return plugIn.OnEndPage();
        }
    }

    // Handles the events that both tables have, and passes every event on to `more` while the object lives.
    template <class More>
    static void Dispatch(IO_INTERFACE_2* context, DWORD event, More more) {
        if (context && event == kEventCreate) {
            context->plugIn = ExceptionBoundary(Interface::kClassName,
                                                [&] { return Create(PrinterInfo(OString(context->printerName))); });
        }
        With(context, [&](Interface& plugIn) {
            if (event == kEventDestroy) {
                delete &plugIn;
                context->plugIn = nullptr;
                return;
            }
            if (event == kEventStartJob)
                plugIn.KeepModelCurrent();
            OnJobEvent(plugIn, event);
            more(plugIn);
        });
    }

    static DWORD SmartCardEncode(IO_INTERFACE_2* context, const wchar_t* first, const wchar_t* second, int number,
                                 const unsigned char* data, DWORD size) {
        return With(context, [&](Interface& plugIn) {
            plugIn.KeepModelCurrent();
            return plugIn.SmartCardEncode(first, second, number, data, size);
        });
    }

    static DWORD SendDriverCommand(IO_INTERFACE_2* context, const char* command, const void* input, DWORD inputSize,
                                   void* output) {
        return With(context, [&](Interface& plugIn) {
            plugIn.KeepModelCurrent();
            return plugIn.SendDriverCommand(command, input, inputSize, output);
        });
    }
};

}  // namespace CommunicationLayer
