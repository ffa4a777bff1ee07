/*
 * Exports marked names when FAMILY_EXPORTS is defined and imports them otherwise.
 */
#pragma once

#ifdef FAMILY_EXPORTS
#define FAMILY_API __declspec(dllexport)
#else
#define FAMILY_API __declspec(dllimport)
#endif
