// Prints the table of upper-case runs that RegEx ignores case with, as JavaScript's engine reads a pattern without
// the u flag: a character stands for its upper case when that is one UTF-16 unit and doesn't take a character
// outside ASCII into it. Run with `node scripts/regex_case_table.js`; it checks every unit against the engine's own
// matcher first and stops on any difference.
"use strict";

function canonical(c) {
    const upper = String.fromCharCode(c).toUpperCase();
    if (upper.length !== 1) return c;
    const u = upper.charCodeAt(0);
    return c >= 128 && u < 128 ? c : u;
}

const table = [];
for (let c = 0; c < 65536; c++) table.push(canonical(c));
const orbits = new Map();
table.forEach((u, c) => orbits.set(u, [...(orbits.get(u) || []), c]));

const escape = c => "\\u" + c.toString(16).padStart(4, "0");
let differences = 0;
for (let c = 0; c < 65536; c++) {
    const pattern = new RegExp("^" + escape(c) + "$", "i");
    const s = String.fromCharCode(c);
    const others = new Set(orbits.get(table[c]));
    for (const t of [s.toUpperCase(), s.toLowerCase()]) if (t.length === 1) others.add(t.charCodeAt(0));
    for (const d of others) {
        if (pattern.test(String.fromCharCode(d)) !== (table[c] === table[d])) {
            console.error(`U+${c.toString(16)} and U+${d.toString(16)} differ`);
            differences++;
        }
    }
}
if (differences) process.exit(1);

const hex = c => "0x" + c.toString(16).toUpperCase().padStart(4, "0");
for (let c = 0; c < 65536;) {
    const delta = table[c] - c;
    if (delta === 0) {
        c++;
        continue;
    }
    let dense = c;
    while (dense + 1 < 65536 && table[dense + 1] - (dense + 1) === delta) dense++;
    let sparse = c;
    while (sparse + 2 < 65536 && table[sparse + 2] - (sparse + 2) === delta && table[sparse + 1] === sparse + 1)
        sparse += 2;
    const stride = sparse > c && sparse - c >= 2 * (dense - c) + 2 ? 2 : 1;
    const last = stride === 2 ? sparse : dense;
    console.log(`    {${hex(c)}, ${hex(last)}, ${delta}, ${stride}},`);
    c = last + 1;
}
