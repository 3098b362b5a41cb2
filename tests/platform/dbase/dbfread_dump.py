"""dbfread_dump.py FILE ENCODING: a table's fields and rows as Debian's
python3-dbfread reads them, as JSON shaped like dbase_dump's output except
that the rows left and the rows deleted come as two lists ("records",
"deleted"), each in file order."""

import datetime
import json
import sys

from dbfread import DBF, FieldParser


class Parser(FieldParser):
    # Several writers pad numbers with NUL bytes; dbfread itself stops on
    # them with a ValueError, so they are read as the blanks they stand for.
    def parseN(self, field, data):
        return super().parseN(field, data.replace(b'\0', b' '))

    def parseF(self, field, data):
        return super().parseF(field, data.replace(b'\0', b' '))

    # A memo field that points to no block holds no text.
    def parseM(self, field, data):
        memo = super().parseM(field, data)
        return '' if memo is None else memo


def plain(value):
    if isinstance(value, datetime.date):
        return value.isoformat()
    return value


def main():
    table = DBF(sys.argv[1], encoding=sys.argv[2], parserclass=Parser, load=True)
    rows = lambda records: [{name: plain(value) for name, value in record.items()} for record in records]
    json.dump({
        'fields': [{'name': f.name, 'type': f.type, 'length': f.length, 'decimals': f.decimal_count}
                   for f in table.fields],
        'records': rows(table.records),
        'deleted': rows(table.deleted),
    }, sys.stdout, ensure_ascii=False)


main()
