/*
 * Exports CONFIGBASE_API declarations when CONFIGBASE_EXPORTS is defined, and otherwise imports
 * them.
 */
#pragma once

#ifdef CONFIGBASE_EXPORTS
#define CONFIGBASE_API __declspec(dllexport)
#else
#define CONFIGBASE_API __declspec(dllimport)
#endif
