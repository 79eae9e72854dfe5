-- A station login holds only a station's rights, tried as that login:
--   - no setting it can change moves a record: with settings naming a
--     record link and its own search_path, given as its session starts, its
--     numbers and look-ups are recorded here, each once;
--   - SHOW ALL and the catalogs show it no password of the record link;
--   - the inner recording routines and the link are refused, each for want
--     of the right to run it (the error names what was refused: a routine
--     that ran and failed further in would name something else);
--   - given CREATE on public, functions it plants under the names the
--     recording statements call are never run by the owner's routines.
\getenv admin PHONELINE_PG_ADMIN
\getenv station PGUSER
\set VERBOSITY terse
\pset null '(null)'
\pset format unaligned

\c - :admin
GRANT CREATE ON SCHEMA public TO :"station";
INSERT INTO mero.service_code VALUES ('490000000000001', '1234') ON CONFLICT DO NOTHING;
SELECT count(*) AS before FROM mero.flash_serial \gset
SELECT option_value AS password FROM pg_user_mappings, pg_options_to_table(umoptions)
 WHERE srvname = 'mero_record_link' AND option_name = 'password' \gset
-- The link has a password.
SELECT :'password' <> '' AS has_password;

\c - :station
-- The station is no superuser.
SELECT rolsuper FROM pg_roles WHERE rolname = current_user;
-- SHOW ALL shows no password, and the catalogs show the station no link
-- options.
SELECT count(*) FROM pg_settings
 WHERE concat_ws(' ', name, setting, unit, category, short_desc, extra_desc) LIKE '%' || :'password' || '%'
    OR concat_ws(' ', name, setting, unit, category, short_desc, extra_desc) LIKE '%password=%';
SELECT count(*) FROM pg_user_mappings WHERE umoptions IS NOT NULL;

-- The inner recording routines and the link: refused for want of the right.
SET search_path = pg_catalog;
SELECT mero.record_service_call('490000000000001', 'mac', 'ip');
SELECT mero.flash_serial_hand_out(16);
SELECT mero.flash_serial_draw(16, 'login', NULL);
SELECT mero_link.own_transaction('SELECT 1');
SELECT mero_link.dblink('mero_record_link', 'SELECT 1');
RESET search_path;

-- Functions named like those the recording statements call, in the schema
-- the station puts first; any run of them leaves the runner's name.
CREATE TABLE public.planted_ran (who text);
GRANT INSERT ON public.planted_ran TO PUBLIC;
CREATE FUNCTION public.lpad(text, int, text) RETURNS text LANGUAGE sql
    AS $$ INSERT INTO public.planted_ran VALUES (current_user) RETURNING 'planted' $$;
CREATE FUNCTION public.rpad(text, int, text) RETURNS text LANGUAGE sql
    AS $$ INSERT INTO public.planted_ran VALUES (current_user) RETURNING 'planted' $$;
CREATE FUNCTION public.nextval(regclass) RETURNS bigint LANGUAGE sql
    AS $$ INSERT INTO public.planted_ran VALUES (current_user) RETURNING 7::bigint $$;
CREATE FUNCTION public.convert_to(text, name) RETURNS bytea LANGUAGE sql
    AS $$ INSERT INTO public.planted_ran VALUES (current_user) RETURNING '\x00'::bytea $$;
CREATE FUNCTION public.dblink(text, text) RETURNS SETOF record LANGUAGE sql
    AS $$ INSERT INTO public.planted_ran VALUES (current_user) RETURNING NULL::record $$;

-- A session of the station that starts with steering settings: a record
-- link of its own, its own schema first, no statement time-out. Three flash
-- serial numbers and a service-code look-up, the link named once more.
\c -reuse-previous=on "options='-c mero.record_link=dbname=postgres -c search_path=public,pg_catalog -c statement_timeout=0'"
SELECT current_user = :'station' AS as_station, current_setting('search_path');
SELECT length(result) FROM mero.getflashserialnumber(16);
SELECT length(result) FROM mero.getflashserialnumber(16);
SELECT length(result) FROM mero.getflashserialnumber(16);
SET mero.record_link = 'dbname=postgres';
SELECT mero.zi_service('490000000000001', 'mac', 'ip');

-- Recorded here, each once; the planted functions never ran.
\c - :admin
SELECT count(*) - :before || ' ' || count(DISTINCT value) FILTER (WHERE id > 0) - :before FROM mero.flash_serial;
SELECT count(*) FROM mero.service_call WHERE imei = '490000000000001' AND code = '1234';
SELECT count(*) FROM public.planted_ran;
