#!/usr/bin/python3
# Writes the Excel 97-2003 fixtures of the database tests (python3-xlwt). Run from this folder.
import datetime
import xlwt

dates = xlwt.easyxf(num_format_str='YYYY-MM-DD')
stamps = xlwt.easyxf(num_format_str='YYYY-MM-DD HH:MM:SS')

book = xlwt.Workbook(encoding='utf-8')
sheet = book.add_sheet('Sheet1')
rows = [
    ['Name', 'Amount', 'Day', '', 'Mixed'],
    ['Ann', 12.5, datetime.date(2024, 3, 1), 'x', 1],
    ['Bob', 3, datetime.date(2024, 3, 2), None, 'two'],
    ['Cid', -1, datetime.date(2024, 3, 3), 'z', 3],
]
for r, row in enumerate(rows):
    for c, value in enumerate(row):
        if value is None:
            continue
        if isinstance(value, datetime.date):
            sheet.write(r, c, value, dates)
        else:
            sheet.write(r, c, value)

data = book.add_sheet('My Data')
data.write(0, 0, 'Code')
data.write(0, 1, 'When')
data.write(1, 0, 1)
data.write(1, 1, datetime.datetime(2024, 1, 2, 10, 30), stamps)
data.write(2, 0, 2)
data.write(2, 1, datetime.datetime(2024, 1, 3, 8, 0), stamps)

odd = book.add_sheet("Q'1; x")
odd.write(0, 0, 'Only')
odd.write(1, 0, 'row')
book.save('workbook.xls')

with open('workbook.xls', 'rb') as whole, open('truncated.xls', 'wb') as cut:
    cut.write(whole.read()[:1500])
with open('text.xls', 'w') as text:
    text.write('Name,Amount\nAnn,1\n')
# A record whose length runs past its neighbours: freexl 1.0.6 reads freed memory on it (a
# crash, or a double free), so the reader must fail alone.
with open('workbook.xls', 'rb') as whole, open('damaged.xls', 'wb') as damaged:
    data = bytearray(whole.read())
    data[2522] = 0x59
    damaged.write(data)
