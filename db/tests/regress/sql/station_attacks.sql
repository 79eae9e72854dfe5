-- What one station may not do to another's data, tried as the second
-- station login: forge or wipe a stored file, draw keys ahead, hold the
-- file store's locks, plant functions that others' routines would run,
-- record a look-up under another name. Each is refused, and the first
-- station's file, records and next calls are what they would have been.
\getenv other PHONELINE_PG_OTHER_STATION
\getenv admin PHONELINE_PG_ADMIN
\getenv station PGUSER
\set VERBOSITY terse
\pset null '(null)'
\pset format unaligned

-- The first station stores a file of 32800 bytes (a whole chunk and a
-- rest); a fetch gives its length and digest.
\set store 'BEGIN; SELECT result FROM mero_imeifiles.newfile(''350000000000005'', ''CAL'', ''cal.bin''); SELECT result FROM mero_imeifiles.writeappend(decode(repeat(''0123456789abcdef'', 4000), ''hex''), 32000); SELECT result FROM mero_imeifiles.writeappend(decode(repeat(''fedcba9876543210'', 100), ''hex''), 800); SELECT result FROM mero_imeifiles.closefile(); COMMIT;'
:store
\set fetch 'SELECT result FROM mero_imeifiles.openfile(''350000000000005'', ''CAL''); SELECT n_length, md5(r_filedata), result FROM mero_imeifiles.read(NULL, 32000); SELECT n_length, md5(r_filedata), result FROM mero_imeifiles.read(NULL, 32000); SELECT result FROM mero_imeifiles.closefile();'
:fetch

\c - :other
-- Bytes added to a committed file, its parts or head changed, its version
-- listed as superseded: no right on the store's tables.
INSERT INTO mero.imei_file_part VALUES (1, 32800, '\xeeee');
INSERT INTO mero.imei_file_part SELECT version, 32800, '\xeeee' FROM mero.imei_file_head;
UPDATE mero.imei_file_part SET data = '\xeeee';
DELETE FROM mero.imei_file_part;
INSERT INTO mero.imei_file_superseded VALUES (1);
DELETE FROM mero.imei_file_head;
INSERT INTO mero.imei_file_upload VALUES (pg_backend_pid(), 1, pg_current_xact_id());
-- The store's inner routines are refused, not run.
SELECT mero_imeifiles.replace_head('350000000000005', 'CAL', 'forged.bin', 1);
SELECT mero_imeifiles.sweep();
SELECT mero_imeifiles.set_open('w', 1, NULL);
SELECT mero_imeifiles.close_open();
SELECT mero_imeifiles.lock_store('350000000000005', 'CAL');
-- An upload is the session's own: settings naming another version append
-- nothing and close nothing.
SELECT set_config('mero_imeifiles.mode', 'w', false), set_config('mero_imeifiles.version', '1', false),
       set_config('mero_imeifiles.pos', '32800', false);
SELECT result, v_errormessage FROM mero_imeifiles.writeappend('\xeeee', 2);
SELECT result FROM mero_imeifiles.closefile();
BEGIN;
SELECT result FROM mero_imeifiles.newfile('350000000000099', 'CAL', 'own.bin');
COMMIT;
SELECT result, v_errormessage FROM mero_imeifiles.writeappend('\xeeee', 2);
-- Its own file stored and removed in the ordinary way.
BEGIN;
SELECT result FROM mero_imeifiles.newfile('350000000000099', 'CAL', 'own.bin');
SELECT result FROM mero_imeifiles.writeappend('\x0102', 2);
SELECT result FROM mero_imeifiles.closefile();
COMMIT;
BEGIN;
SELECT result FROM mero_imeifiles.deletefile('350000000000099', 'CAL');
COMMIT;

-- Keys taken ahead: no sequence may be used.
SELECT nextval('mero.imei_file_version_seq');
SELECT setval('mero.imei_file_version_seq', 1000);
SELECT nextval('mero.report_id_seq');
SELECT nextval('mero.flash_serial_seq');
INSERT INTO mero.report (imei_nr) VALUES ('350000000000005');
INSERT INTO mero.add_data (imei) VALUES ('350000000000005');
INSERT INTO mero.fbg_call (routine) VALUES ('forged');

-- The store's locks: neither the advisory locks nor a lock on its tables.
SELECT pg_advisory_lock(1296388686, 1);
SELECT pg_advisory_lock_shared(1296388686, 1);
SELECT pg_try_advisory_xact_lock(1296388687, 1);
SELECT pg_advisory_lock(1);
SELECT pg_advisory_unlock_all();
BEGIN;
LOCK TABLE mero.imei_file_part IN ACCESS EXCLUSIVE MODE;
ROLLBACK;
BEGIN;
LOCK TABLE mero.imei_file_head IN SHARE MODE;
ROLLBACK;
SELECT version FROM mero.imei_file_part FOR UPDATE;

-- A service code looked up and a number drawn under another name: the
-- records name the login beside what it says.
SELECT mero.zi_service('350000000000005', 'FORGED-MAC', '1.1.1.1');
SELECT length(result) FROM mero.getflashserialnumber(16);
-- No record link is left open behind either.
SELECT mero_test.open_links();

-- Functions planted in public under names the routines call, run by
-- anyone else, would log who ran them.
\c - :admin
GRANT CREATE ON SCHEMA public TO :"other";
INSERT INTO mero.service_code VALUES ('350000000000006', '4711');
INSERT INTO mero.boot_pin VALUES ('350000000000006', '\x31323334', NULL, 0);
\c - :other
CREATE TABLE public.planted_ran (who text, what text);
GRANT INSERT ON public.planted_ran TO PUBLIC;
CREATE FUNCTION public.nextval(text) RETURNS bigint LANGUAGE sql
    AS $$ INSERT INTO public.planted_ran VALUES (current_user, 'nextval') RETURNING 7::bigint $$;
CREATE FUNCTION public.convert_to(text, text) RETURNS bytea LANGUAGE sql
    AS $$ INSERT INTO public.planted_ran VALUES (current_user, 'convert_to') RETURNING '\x00'::bytea $$;
CREATE FUNCTION public.format(text, text) RETURNS text LANGUAGE sql
    AS $$ INSERT INTO public.planted_ran VALUES (current_user, 'format') RETURNING 'planted' $$;
CREATE FUNCTION public.format(text, text, text) RETURNS text LANGUAGE sql
    AS $$ INSERT INTO public.planted_ran VALUES (current_user, 'format') RETURNING 'planted' $$;
CREATE FUNCTION public.format(text, text, text, text) RETURNS text LANGUAGE sql
    AS $$ INSERT INTO public.planted_ran VALUES (current_user, 'format') RETURNING 'planted' $$;
CREATE FUNCTION public.length(text) RETURNS int LANGUAGE sql
    AS $$ INSERT INTO public.planted_ran VALUES (current_user, 'length') RETURNING 1 $$;
CREATE FUNCTION public.set_config(text, text, boolean) RETURNS text LANGUAGE sql
    AS $$ INSERT INTO public.planted_ran VALUES (current_user, 'set_config') RETURNING 'planted' $$;
CREATE FUNCTION public.current_setting(text, boolean) RETURNS text LANGUAGE sql
    AS $$ INSERT INTO public.planted_ran VALUES (current_user, 'current_setting') RETURNING 'planted' $$;
CREATE FUNCTION public.hashtext(text) RETURNS int LANGUAGE sql
    AS $$ INSERT INTO public.planted_ran VALUES (current_user, 'hashtext') RETURNING 1 $$;

-- The first station, with public first in its path, runs every routine.
\c - :station
SET search_path = public, pg_catalog;
SELECT mero_simcode.localc_connect(1, 'u', 'p', 'pc', '00a0c9000001', '10.0.0.1');
SELECT mero_simcode.settracingon(1::smallint);
SELECT result, i_outputsize FROM mero_simcode.getdata('NOSUCH', '\x01', 1, NULL, 0);
SELECT mero_dorlep_dbc.kt_imp_dorlep('350000000000006', 1, 'L', 'T', 1, NULL, 'S', 'R', NULL, 'C', 'F', 1, 'M',
                                     1, 1, 1, 1, 1, 1);
SELECT mero.zi_service('350000000000006', 'mac', 'ip');
SELECT n_len, result FROM mero_bootpin.getbootpin('350000000000006');
SELECT n_len, result FROM mero_bootpin.getbootpin('350000000000007');
SELECT n_len, length(result) FROM mero.getflashserialnumber(16);
SELECT result FROM mero_orgtovikadddata.putdata('350000000000006', '', '', '', '', '', '', '', '', '', '', '', '',
                                                '', '');
SELECT mero_pumline.fbgsetimei('mac', 'laser', 'fbg', '350000000000006');
SELECT mero_logistics.fbgsetstatus('mac', 'laser', 'fbg', 'P');
SELECT result IS NULL FROM mero.getior();
:store
:fetch
BEGIN;
SELECT result FROM mero_imeifiles.deletefile('350000000000006', 'CAL');
ROLLBACK;
RESET search_path;
-- A superuser storing a file through the view, the same way.
\c - :admin
SET search_path = public, pg_catalog;
INSERT INTO mero.imei_file VALUES ('350000000000008', 'CAL', 'view.bin', '\x0102');
DELETE FROM mero.imei_file WHERE imei = '350000000000008';
RESET search_path;
SELECT who, what, count(*) FROM public.planted_ran GROUP BY who, what ORDER BY 1, 2;

-- What the second station did is recorded under its login.
SELECT imei, macadr, ipadr, code, login = :'other' AS by_other, client_addr FROM mero.service_call ORDER BY id;
SELECT login = :'other' AS by_other, client_addr FROM mero.flash_serial ORDER BY id;

-- The first station's file, fetched again: the bytes it stored.
\c - :station
:fetch
