-- Message rows that only the test cases look up: what the message look-up
-- answers for an empty text, a NULL text and a text in another language
-- only (results -7, -8 and -9).
INSERT INTO mero.bas_meltex_row VALUES
    ('006', 200007, ''),
    ('006', 200008, NULL),
    ('001', 200009, 'Only in another language');
