/*
 * Gives one numeric identifier as a macro, which resource scripts can use too.
 */
#pragma once

#define IDS_PER_SECOND 484
