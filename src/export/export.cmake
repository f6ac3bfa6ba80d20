# Workbooks: writing, reading, and the export of a list.
