-- An append finds the end of its upload by the key of the last part, not
-- by reading every part: in a session whose first append is planned while
-- the part table holds a few pages, each append of an upload reads the
-- part table's index once and scans the table never.
\getenv admin PHONELINE_PG_ADMIN
\getenv station PGUSER
\set VERBOSITY terse
\pset format unaligned
-- A stored file, and the table's size known to the planner (not its
-- contents: the test run analyzes nothing).
BEGIN;
SELECT result FROM mero_imeifiles.newfile('350000000000007', 'CAL', 'cal.bin');
SELECT count(*) AS appended FROM generate_series(1, 40) i
 WHERE (mero_imeifiles.writeappend(decode(repeat('0123456789abcdef', 4000), 'hex'), 32000 + 0 * i)).result = 0;
SELECT result FROM mero_imeifiles.closefile();
COMMIT;
\c - :admin
VACUUM mero.imei_file_part;
-- A new session stores the file again.
\c - :station
BEGIN;
SELECT result FROM mero_imeifiles.newfile('350000000000007', 'CAL', 'cal.bin');
SELECT result FROM mero_imeifiles.writeappend(decode(repeat('0123456789abcdef', 4000), 'hex'), 32000);
SELECT result FROM mero_imeifiles.writeappend(decode(repeat('fedcba9876543210', 4000), 'hex'), 32000);
SELECT result FROM mero_imeifiles.writeappend(decode(repeat('0123456789abcdef', 100), 'hex'), 800);
SELECT seq_scan, idx_scan FROM pg_stat_xact_user_tables WHERE relid = 'mero.imei_file_part'::regclass;
SELECT result FROM mero_imeifiles.closefile();
COMMIT;
