-- Roles, and what only a superuser may do for the schema. Run once per
-- database, as a superuser, before the other files of db/; they are then
-- loaded as mero_owner (psql as mero_owner, or a superuser's session after
-- SET ROLE mero_owner), so that mero_owner owns every object they make.
-- scripts/line-database does all of it.
-- Every statement may run again: roles are server-wide, and a second
-- database of the same server finds them made.
--
--   mero_owner    owns the schema. Not a superuser, creates no databases or
--                 roles. It logs in only for the record link (see
--                 15_mero_records.sql), with a password: give it one
--                 (ALTER ROLE mero_owner PASSWORD '...') and a pg_hba.conf
--                 line that asks it for one (scram-sha-256), above any trust
--                 line that would match it.
--   mero_station  the rights of a station, granted by each file to exactly
--                 the routines and tables the stations' statements use;
--                 nothing on the recording machinery. Not a login: each
--                 station logs in with a login of its own made a member,
--                 CREATE ROLE <station> LOGIN IN ROLE mero_station.
--
-- No routine of mero_owner is executable by PUBLIC: a file grants EXECUTE
-- to mero_station routine by routine. Who may do what, and why, is said in
-- README.md.

DO $$
BEGIN
    IF NOT EXISTS (SELECT FROM pg_catalog.pg_roles WHERE rolname = 'mero_owner') THEN
        CREATE ROLE mero_owner LOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE;
    END IF;
    IF NOT EXISTS (SELECT FROM pg_catalog.pg_roles WHERE rolname = 'mero_station') THEN
        CREATE ROLE mero_station NOLOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE;
    END IF;
END $$;

ALTER DEFAULT PRIVILEGES FOR ROLE mero_owner REVOKE EXECUTE ON FUNCTIONS FROM PUBLIC;

-- Nobody but the database's owner creates objects in public (a station
-- that could would plant functions named like those the routines call).
REVOKE CREATE ON SCHEMA public FROM PUBLIC;

-- Advisory locks are the file store's (21_mero_files.sql): a reader's pin on
-- the version it fetches and an upload's hold on the file it stores. Their
-- keys are plain numbers anyone can compute, so whoever may take them may
-- hold up every fetch and upload: only mero_owner, whose routines take
-- them, may. These functions are pg_catalog's, their rights this
-- database's own.
DO $$
DECLARE f regprocedure;
BEGIN
    FOR f IN SELECT p.oid FROM pg_catalog.pg_proc p
              WHERE p.pronamespace = 'pg_catalog'::regnamespace AND p.proname LIKE 'pg\_%advisory\_%' LOOP
        EXECUTE pg_catalog.format('REVOKE EXECUTE ON FUNCTION %s FROM PUBLIC', f);
        EXECUTE pg_catalog.format('GRANT EXECUTE ON FUNCTION %s TO mero_owner', f);
    END LOOP;
END $$;

-- What would outlast a station's session or fill the server beyond the
-- file store's own bounds, taken from PUBLIC in this database (mero_owner's
-- routines use none of it, so nobody is given it back):
--   TEMPORARY      a temporary table is a catalog entry and a lock held to
--                  the end of the session; thousands of them in one
--                  transaction fill the server's shared lock table, and
--                  every other session's next lock or connect fails. No
--                  statement of a station makes one.
--   large objects  the functions that make, open, write or remove one:
--                  an object a station made would outlive its session, of
--                  any size, outside every table the routines bound.
--   pg_logical_emit_message  writes a message of any size into the
--                  server's write-ahead log.
-- CREATE DATABASE copies no rights on the database itself: a copy of this
-- one (made with it as the template) needs this file run in it again.
DO $$
BEGIN
    EXECUTE pg_catalog.format('REVOKE TEMPORARY ON DATABASE %I FROM PUBLIC', pg_catalog.current_database());
END $$;
DO $$
DECLARE f regprocedure;
BEGIN
    FOR f IN SELECT p.oid FROM pg_catalog.pg_proc p
              WHERE p.pronamespace = 'pg_catalog'::regnamespace
                AND p.proname = ANY (ARRAY['lo_create', 'lo_creat', 'lo_from_bytea', 'lo_import', 'lo_export',
                                           'lo_open', 'lowrite', 'lo_put', 'lo_truncate', 'lo_truncate64',
                                           'lo_unlink', 'pg_logical_emit_message']) LOOP
        EXECUTE pg_catalog.format('REVOKE EXECUTE ON FUNCTION %s FROM PUBLIC', f);
    END LOOP;
END $$;

-- The record link's client: dblink, which only a superuser installs, in a
-- schema of its own that only mero_owner may use.
CREATE SCHEMA IF NOT EXISTS mero_link AUTHORIZATION mero_owner;
REVOKE ALL ON SCHEMA mero_link FROM PUBLIC;
CREATE EXTENSION IF NOT EXISTS dblink SCHEMA mero_link;
GRANT USAGE ON FOREIGN DATA WRAPPER dblink_fdw TO mero_owner;
