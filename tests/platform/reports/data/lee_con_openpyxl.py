#!/usr/bin/python3
"""A spreadsheet file opened with openpyxl (Debian package python3-openpyxl).

Prints, as one JSON list, each cell that holds a value: its reference, its
type as openpyxl reads it ("s" a text, "n" a number, "f" a formula), its
value (a number as Python spells it), its number format and whether its font
is bold. Exits with an error when openpyxl cannot open the file.
"""
import json
import sys

import openpyxl

# Opened as a stream: by its name openpyxl refuses the ".xls" ending the
# program gives its spreadsheets.
with open(sys.argv[1], "rb") as archivo:
    libro = openpyxl.load_workbook(archivo)
celdas = []
for fila in libro.active.iter_rows():
    for c in fila:
        if c.value is None:
            continue
        celdas.append({
            "ref": c.coordinate,
            "tipo": c.data_type,
            "valor": c.value if isinstance(c.value, str) else repr(c.value),
            "formato": c.number_format,
            "negrita": bool(c.font.b),
        })
print(json.dumps(celdas))
