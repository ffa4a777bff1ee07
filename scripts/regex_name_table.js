// Prints the tables of characters that RegEx takes in a group's name, as JavaScript's engine reads a pattern without
// flags: those that may begin a name, and those past them that may only follow the first. Each code point is tried
// in a pattern of the engine's own, so the tables are what it takes, not what a copy of Unicode's data says. Run with
// `node scripts/regex_name_table.js`.
"use strict";

const takes = name => {
    try {
        const groups = new RegExp("(?<" + name + ">)").exec("").groups;
        return groups !== undefined && name in groups;
    } catch (e) {
        return false;
    }
};

const ranges = test => {
    const found = [];
    for (let c = 0; c <= 0x10ffff; c++) {
        if (c >= 0xd800 && c <= 0xdfff) continue;
        if (!test(String.fromCodePoint(c))) continue;
        const last = found[found.length - 1];
        if (last && last[1] === c - 1) last[1] = c;
        else found.push([c, c]);
    }
    return found;
};

const start = ranges(s => takes(s));
const inStart = c => start.some(([first, last]) => c >= first && c <= last);
const follow = ranges(s => !inStart(s.codePointAt(0)) && takes("a" + s));

const hex = c => "0x" + c.toString(16).toUpperCase().padStart(4, "0");
const print = (name, table) => {
    console.log(`constexpr NameRange ${name}[] = {`);
    const rows = table.map(([first, last]) => `{${hex(first)}, ${hex(last)}},`);
    for (let i = 0; i < rows.length; i += 6) console.log("    " + rows.slice(i, i + 6).join(" "));
    console.log("};");
};
print("kNameStart", start);
print("kNameFollow", follow);
