"""dbf_write.py KIND FILE: writes a small table as other xBase software
writes it, through Debian's python3-dbf. KIND is dbase3, dbase3-memo,
dbase3-cp437 or clipper-cp850."""

import datetime
import sys

import dbf

TABLES = {
    'dbase3': ('db3', 'cp1252', 'NOMBRE C(20); N N(6,0); POND N(8,2); ALTA D; ACTIVO L', [
        ('Gómez Peña', 7, 1.5, datetime.date(2024, 9, 2), True),
        ('Ana', None, None, None, None),
        ('borrada', -3, 0.25, datetime.date(1999, 12, 31), False),
    ]),
    'dbase3-memo': ('db3', 'cp1252', 'NOMBRE C(20); NOTA M', [
        ('Ana', 'Tutora de 1º A\r\nsegunda línea'),
        ('Luis', 'x' * 700),
        ('Sin nota', None),
    ]),
    'dbase3-cp437': ('db3', 'cp437', 'NOMBRE C(20); N N(4,0)', [
        ('Niño Çelik', 1),
        ('Ütz ½', 2),
    ]),
    'clipper-cp850': ('clp', 'cp850', 'NOMBRE C(20); NOTA M', [
        ('Álvaro Núñez', 'Ñandú en 2º B'),
        ('Íñigo', None),
    ]),
}


def main():
    kind, path = sys.argv[1], sys.argv[2]
    dbf_type, codepage, fields, rows = TABLES[kind]
    table = dbf.Table(path, fields, dbf_type=dbf_type, codepage=codepage)
    table.open(dbf.READ_WRITE)
    for row in rows:
        table.append(row)
    # The last row of the plain table is left deleted, as xBase programs do.
    if kind == 'dbase3':
        dbf.delete(table[-1])
    table.close()


main()
