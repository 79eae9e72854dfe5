-- A station that calls newFile over and over without closeFile, each call
-- committed on its own, more often than the server's lock table has room
-- for locks (64 per connection, 200 connections): the other station's
-- upload, removal and fetch still succeed, and the versions it superseded
-- are drained as it goes. A list of superseded versions longer than the
-- lock table (as a flood could have left it) makes no store call fail:
-- each removes a bounded batch, the oldest first, and later calls drain it.
\getenv other PHONELINE_PG_OTHER_STATION
\getenv admin PHONELINE_PG_ADMIN
\getenv station PGUSER
\set VERBOSITY terse
\pset format unaligned

-- The first station's file, which the flood leaves alone.
BEGIN;
SELECT result FROM mero_imeifiles.newfile('350000000000021', 'CAL', 'kept.bin');
SELECT result FROM mero_imeifiles.writeappend(decode(repeat('0123456789abcdef', 4000), 'hex'), 32000);
SELECT result FROM mero_imeifiles.writeappend('\x0102', 2);
SELECT result FROM mero_imeifiles.closefile();
COMMIT;

-- The flood: 20,000 newFile calls by the second station, on three files in
-- turn, each a transaction of its own. Every call is answered 0.
\c - :other
DO $$
DECLARE zeros int := 0;
BEGIN
    FOR i IN 1..20000 LOOP
        zeros := zeros + (SELECT (r.result = 0)::int
                            FROM mero_imeifiles.newfile('35000000000003' || i % 3, 'CAL', 'flood.bin') r);
        COMMIT;
    END LOOP;
    RAISE NOTICE 'newFile answered 0 % times', zeros;
END $$;

-- The first station: an upload, a removal and a fetch, each answered at once.
\c - :station
BEGIN;
SELECT result FROM mero_imeifiles.newfile('350000000000022', 'CAL', 'new.bin');
SELECT result FROM mero_imeifiles.writeappend('\x0304', 2);
SELECT result FROM mero_imeifiles.closefile();
COMMIT;
BEGIN;
SELECT result FROM mero_imeifiles.deletefile('350000000000022', 'CAL');
COMMIT;
SELECT v_filename, result FROM mero_imeifiles.openfile('350000000000021', 'CAL');
SELECT n_length, md5(r_filedata), result FROM mero_imeifiles.read(NULL, 32000);
SELECT n_length, r_filedata, result FROM mero_imeifiles.read(NULL, 32000);
SELECT result FROM mero_imeifiles.closefile();
SELECT v_filename, result FROM mero_imeifiles.openfile('350000000000031', 'CAL');
SELECT n_length, result FROM mero_imeifiles.read(NULL, 32000);
SELECT result FROM mero_imeifiles.closefile();

-- What the flood left: its three files' versions and a few superseded ones
-- the later sweeps had not yet reached, no more.
\c - :admin
SELECT count(*) AS files FROM mero.imei_file_head WHERE imei LIKE '35000000000003_';
SELECT count(*) <= 8 AS few_listed FROM mero.imei_file_superseded;

SELECT mero_imeifiles.sweep();
SELECT count(*) AS listed FROM mero.imei_file_superseded;

-- A list of 20,000 superseded versions, each with a part, older than any
-- the routines made (numbered below them).
INSERT INTO mero.imei_file_part SELECT -v, 0, '\x00' FROM generate_series(1, 20000) v;
INSERT INTO mero.imei_file_superseded (version) SELECT -v FROM generate_series(1, 20000) v;

-- A removal and an upload of the first station: each store call removes 8
-- versions at most, the oldest first; none fails.
\c - :station
BEGIN;
SELECT result FROM mero_imeifiles.deletefile('350000000000021', 'CAL');
COMMIT;
\c - :admin
SELECT count(*) AS listed, min(version) AS oldest FROM mero.imei_file_superseded WHERE version < 0;
SELECT count(*) AS parts FROM mero.imei_file_part WHERE version < 0;
\c - :station
BEGIN;
SELECT result FROM mero_imeifiles.newfile('350000000000021', 'CAL', 'again.bin');
SELECT result FROM mero_imeifiles.writeappend('\x05', 1);
SELECT result FROM mero_imeifiles.closefile();
COMMIT;
\c - :admin
SELECT count(*) AS listed, min(version) AS oldest FROM mero.imei_file_superseded WHERE version < 0;

-- Later uploads drain the rest: 1,249 more uploads of two sweeps each.
\c - :other
DO $$
BEGIN
    FOR i IN 1..1249 LOOP
        PERFORM mero_imeifiles.newfile('350000000000040', 'CAL', 'drain.bin');
        PERFORM mero_imeifiles.closefile();
        COMMIT;
    END LOOP;
END $$;
\c - :admin
SELECT count(*) AS listed FROM mero.imei_file_superseded WHERE version < 0;
SELECT count(*) AS parts FROM mero.imei_file_part WHERE version < 0;
SELECT mero_test.clear_files();
