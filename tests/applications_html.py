#!/usr/bin/python3
# Reads an application page with a real HTML parser and prints its table rows as JSON:
# one list of cell texts per row, plus the cells' attributes of the first data row.
import json
import sys

import html5lib

with open(sys.argv[1], "rb") as f:
    raw = f.read()
doc = html5lib.parse(raw, transport_encoding="windows-1251", namespaceHTMLElements=False)
rows = []
attrs = []
for tr in doc.iter("tr"):
    cells = [c for c in tr if c.tag in ("td", "th")]
    rows.append(["".join(c.itertext()) for c in cells])
    attrs.append([dict(c.attrib) for c in cells])
print(json.dumps({"rows": rows, "attrs": attrs, "title": "".join(doc.find(".//title").itertext())}, ensure_ascii=False))
