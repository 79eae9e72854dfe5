-- The per-IMEI file store: one file per (IMEI, file type), written and read
-- in chunks through a file that is open in the session.
--
--   newFile(imei, type, name)  replaces the stored file by an empty one and
--                              opens it for appending
--   writeAppend(data, length)  appends the first `length` bytes of data
--   openFile(imei, type)       opens the stored file for reading; gives its name
--   read(data, length)         the next `length` bytes at most (fewer at the end)
--   closeFile()                closes the session's open file
--   deleteFile(imei, type)     removes the stored file
-- Each returns 0 or a nonzero result with a message.
--
-- Versions. Every upload writes a version of its own, numbered at newFile;
-- the head row of a file names its current version, and the parts (one row
-- per append, keyed by version and offset) belong to exactly one version and
-- never change. A new file replaces the old one at COMMIT by pointing the
-- head at the new version; a ROLLBACK leaves the head, and so the old file,
-- as it was. Nothing of an upload is visible to others before its COMMIT.
--
-- Storing is serialised per (IMEI, file type): newFile and deleteFile take
-- a transaction lock on the pair, so a second station storing the same file
-- waits until the first one's transaction ends and then replaces the whole
-- file at its own COMMIT. The head of one upload never names the parts of
-- another. The wait is bounded: newFile and deleteFile wait at most 10
-- seconds for the lock (their own lock_timeout, which no session setting
-- changes), then give up with result 10 and "File of type T for IMEI I is
-- being stored by another station". A deleteFile of a file that is not
-- stored answers 8 before it takes any lock.
--
-- One file per transaction. The library stores or removes one file per
-- transaction, so a transaction holds the store lock of one (IMEI, file
-- type) at most: newFile or deleteFile of another file in it is refused
-- with result 12, before any lock is taken. The file a transaction holds
-- is a row of mero.imei_file_store_hold, one per backend, which only the
-- routines write: a station cannot clear it as it could a setting of its
-- session, and looking the row up costs one key, where counting the
-- server's lock table would read all of it. (Without this bound one
-- transaction could take a lock for every IMEI it names and fill the
-- server's shared lock table, and every other connection would fail.)
--
-- Fetching. openFile pins the version it finds with a shared session lock
-- on that version and reads only its parts until closeFile: a file replaced
-- or deleted in the meantime is still delivered whole, as the version that
-- was current at the open. openFile never waits: it tries the pin, and
-- reads the head again after it, in a snapshot of its own; when the head
-- has moved on (or the pin was refused) it starts over with the version the
-- head names now, so it answers at once with the last committed version,
-- also while another station's replacement or removal of the file is not
-- yet committed. (Result 11, "File of type T for IMEI I is being replaced
-- or removed by another station", is left for a head that moves on at each
-- of 100 rounds.) That re-read is what keeps the file whole, and it sees
-- later commits only at READ COMMITTED: a transaction at REPEATABLE READ
-- or SERIALIZABLE keeps its first snapshot, in which a version removed
-- since may still look current. openFile refuses those levels with result
-- 13 and a text that names the level, rather than answer 0 for a file whose
-- parts the next read no longer finds. (READ UNCOMMITTED is READ COMMITTED
-- on this server, and is taken.)
--
-- Removal. A superseded version (replaced or deleted) is listed in
-- mero.imei_file_superseded with the transaction that superseded it. Its
-- parts are removed by a later sweep: newFile, the closeFile of an upload
-- and deleteFile each remove at most 8 listed versions, oldest first, of
-- those that no session has pinned, looking at 64 at most; a longer list
-- drains over later calls and never makes one fail. A sweep never removes
-- a version that its own transaction superseded: until that transaction
-- commits, the version is the file that other stations fetch; it goes at a
-- later sweep. A version that a transaction made and replaced or removed
-- itself (newFile or deleteFile of the file again in that transaction) was
-- never seen by anyone and goes at once. A sweep takes a listed version's row lock (skipping those that
-- another sweep has taken) and the version's lock only for the moment of
-- looking that no reader holds it: a reader that pins it after that finds
-- the head moved on. So no sweep waits, and no fetch waits for one. Under
-- REPEATABLE READ or SERIALIZABLE no sweep runs (its snapshot may list
-- versions that another sweep has removed since): the list waits for the
-- next sweep at READ COMMITTED.
--
-- Session state. The file open for reading (mode, version) and the
-- position in it are settings of the session, not rows: reading a file
-- changes nothing in the database, so the caller's transaction ends after
-- each read (the station stays idle between calls), and a ROLLBACK of an
-- upload resets them with the upload. The pin is a session lock: it holds
-- no transaction open. A session can set those settings itself, so they
-- steer only reading, which the station may do anyway. An upload is a row
-- of mero.imei_file_upload, made by newFile for this backend's
-- transaction: writeAppend and closeFile act only on that row's version,
-- and an append goes behind the parts of that version.
--
-- Rights. The routines a station calls run as mero_owner (SECURITY DEFINER,
-- search_path pinned), except read, which must stay one inlinable query: it
-- runs as the station, which may read the parts and the setting helpers it
-- calls. Stations may not change any table of the store, draw a version or
-- take the store's locks (00_roles.sql); see README.md.
--
-- mero.imei_file shows each file whole (name and bytes) and takes inserts
-- and deletes of whole files.

CREATE SCHEMA mero_imeifiles;
GRANT USAGE ON SCHEMA mero_imeifiles TO mero_station;

CREATE SEQUENCE mero.imei_file_version_seq;

CREATE TABLE mero.imei_file_head (
    imei     text NOT NULL,
    filetype text NOT NULL,
    filename text NOT NULL,
    version  bigint NOT NULL,
    -- The transaction that stored this version.
    xact     xid8 NOT NULL DEFAULT pg_catalog.pg_current_xact_id(),
    PRIMARY KEY (imei, filetype)
);

-- The parts of a version end to end: part `off` holds the file's bytes from
-- offset `off` on.
CREATE TABLE mero.imei_file_part (
    version bigint NOT NULL,
    off     bigint NOT NULL,
    data    bytea NOT NULL,
    PRIMARY KEY (version, off)
);

-- Versions no head names any more, whose parts wait for removal, and the
-- transaction that superseded each.
CREATE TABLE mero.imei_file_superseded (
    version bigint PRIMARY KEY,
    xact    xid8 NOT NULL DEFAULT pg_catalog.pg_current_xact_id()
);

-- The file whose store lock a backend's transaction holds: one row per
-- backend process id, written by the transaction that took the lock and
-- overwritten by the next one of that process id. Only the backend itself
-- reads or writes its row, so no session ever waits for another's.
CREATE TABLE mero.imei_file_store_hold (
    backend  int PRIMARY KEY,
    xact     xid8 NOT NULL,
    imei     text NOT NULL,
    filetype text NOT NULL
);

-- The uploads in progress, one at most per backend: the version newFile
-- made, and the backend and the transaction that made it. A row outlives
-- its transaction only when that committed without closeFile; the next
-- newFile, openFile or closeFile of a backend with that process id removes
-- it. (The row is never changed: a row updated at every append would leave
-- a chain of versions that each later look-up of the transaction walks.)
CREATE TABLE mero.imei_file_upload (
    backend int PRIMARY KEY,
    version bigint NOT NULL,
    xact    xid8 NOT NULL
);

-- The read (an inlined query, run as the station) reads the parts itself.
GRANT SELECT ON mero.imei_file_part TO mero_station;

-- Lock classes of the file store (first key of the two-key advisory locks):
-- a version read by a session, and the pair (IMEI, file type) being stored.
-- 1296388686 and 1296388687 are the letters "MERN" and "MERO" in ASCII read
-- as one big-endian number, a range of keys no other lock of the database uses.
-- These constants and the small SQL helpers below carry no SET: a SQL
-- function with one is run as a call of its own at each use, with the
-- session's settings pushed and popped around it, where one without is
-- folded into the calling statement (a constant costs nothing at all).
-- Their bodies name nothing through the search path (every operator, type
-- and function is written with its schema), and only the owner's routines,
-- whose path is pinned, call them.
CREATE FUNCTION mero_imeifiles.version_lock_class() RETURNS int LANGUAGE sql IMMUTABLE AS 'SELECT 1296388686';
CREATE FUNCTION mero_imeifiles.store_lock_class() RETURNS int LANGUAGE sql IMMUTABLE AS 'SELECT 1296388687';
CREATE FUNCTION mero_imeifiles.version_key(p_version bigint) RETURNS int LANGUAGE sql IMMUTABLE
    AS 'SELECT (p_version OPERATOR(pg_catalog.%) 2147483647)::pg_catalog.int4';

-- Takes the store lock of (IMEI, file type), waiting at most 10 seconds
-- (the routine's own lock_timeout); NULL when taken, else the text that
-- another station holds it.
CREATE FUNCTION mero_imeifiles.lock_store(p_imei text, p_filetype text) RETURNS text
LANGUAGE plpgsql SET lock_timeout = '10s' SET search_path = pg_catalog, pg_temp AS $$
BEGIN
    PERFORM pg_catalog.pg_advisory_xact_lock(mero_imeifiles.store_lock_class(),
                                             pg_catalog.hashtext(p_imei || '/' || p_filetype));
    RETURN NULL;
EXCEPTION WHEN lock_not_available THEN
    RETURN pg_catalog.format('File of type %s for IMEI %s is being stored by another station', p_filetype, p_imei);
END $$;

-- The store lock of (IMEI, file type) for the calling routine (its name
-- leads the refusal's text): 0 when this transaction holds it (taken now,
-- or earlier for the same file), 12 when the transaction already holds the
-- lock of another file (nothing is taken), 10 when another station holds
-- it past the wait.
CREATE FUNCTION mero_imeifiles.claim_store(
    p_routine text, p_imei text, p_filetype text, result OUT int, message OUT text)
LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS $$
DECLARE held mero.imei_file_store_hold;
BEGIN
    SELECT * INTO held FROM mero.imei_file_store_hold h WHERE h.backend = pg_catalog.pg_backend_pid();
    IF held.xact = pg_catalog.pg_current_xact_id_if_assigned() THEN
        IF held.imei = p_imei AND held.filetype = p_filetype THEN
            result := 0;
        ELSE
            result := 12;
            message := pg_catalog.format(
                '%s: this transaction already stores or removes the file of type %s for IMEI %s '
                '(one file per transaction)', p_routine, held.filetype, held.imei);
        END IF;
        RETURN;
    END IF;
    message := mero_imeifiles.lock_store(p_imei, p_filetype);
    IF message IS NOT NULL THEN
        result := 10;
        RETURN;
    END IF;
    INSERT INTO mero.imei_file_store_hold AS h
        VALUES (pg_catalog.pg_backend_pid(), pg_catalog.pg_current_xact_id(), p_imei, p_filetype)
        ON CONFLICT (backend) DO UPDATE SET xact = EXCLUDED.xact, imei = EXCLUDED.imei, filetype = EXCLUDED.filetype;
    result := 0;
END $$;

CREATE VIEW mero.imei_file AS
    SELECT h.imei, h.filetype, h.filename,
           coalesce((SELECT pg_catalog.string_agg(p.data, ''::bytea ORDER BY p.off) FROM mero.imei_file_part p
                      WHERE p.version = h.version), ''::bytea) AS data
      FROM mero.imei_file_head h;

-- Points the head of (imei, filetype) at a new version (or removes it when
-- p_filename is NULL); the version it named before becomes superseded. A
-- version that this transaction stored itself is not listed but removed at
-- once: no other session has seen it, and this one has it open for reading
-- only when its open file's settings say so (then it is listed).
CREATE FUNCTION mero_imeifiles.replace_head(p_imei text, p_filetype text, p_filename text, p_version bigint)
RETURNS boolean LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS $$
DECLARE old bigint; old_xact xid8;
BEGIN
    DELETE FROM mero.imei_file_head WHERE imei = p_imei AND filetype = p_filetype
        RETURNING version, xact INTO old, old_xact;
    IF old_xact = pg_catalog.pg_current_xact_id()
       AND (mero_imeifiles.open_mode() <> 'r' OR mero_imeifiles.open_version() IS DISTINCT FROM old) THEN
        DELETE FROM mero.imei_file_part WHERE version = old;
    ELSIF old IS NOT NULL THEN
        INSERT INTO mero.imei_file_superseded (version) VALUES (old) ON CONFLICT DO NOTHING;
    END IF;
    IF p_filename IS NOT NULL THEN
        INSERT INTO mero.imei_file_head VALUES (p_imei, p_filetype, p_filename, p_version);
    END IF;
    RETURN old IS NOT NULL;
END $$;

-- How many listed versions one sweep removes at most, and how many it looks
-- at to find them (those pinned by a reader are passed over). Constants,
-- without SET (see the lock classes above).
CREATE FUNCTION mero_imeifiles.sweep_batch() RETURNS int LANGUAGE sql IMMUTABLE AS 'SELECT 8';
CREATE FUNCTION mero_imeifiles.sweep_window() RETURNS int LANGUAGE sql IMMUTABLE AS 'SELECT 64';

-- Removes the parts of at most sweep_batch() superseded versions, oldest
-- first, that no session has pinned, and unlists them. A version that this
-- transaction superseded stays listed (others still fetch it until the
-- COMMIT), and so does the one this session has open for reading. A listed
-- version is taken by its row lock, which keeps another sweep off it until
-- this transaction ends; that sweep passes it over instead of waiting. The
-- version's own lock is held only while looking that no reader pins it: a
-- version is listed only once its supersession committed, so a reader that
-- pins it later finds the head naming another version and lets it go. Only
-- at READ COMMITTED: a sweep at another level does nothing (a version that
-- its snapshot lists may have been removed by a sweep committed since).
CREATE FUNCTION mero_imeifiles.sweep() RETURNS void
LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS $$
DECLARE v bigint; removed int := 0; reading bigint;
BEGIN
    IF pg_catalog.current_setting('transaction_isolation') NOT IN ('read committed', 'read uncommitted') THEN
        RETURN;
    END IF;
    IF mero_imeifiles.open_mode() = 'r' THEN
        reading := mero_imeifiles.open_version();
    END IF;
    FOR v IN SELECT s.version FROM mero.imei_file_superseded s
              WHERE s.xact IS DISTINCT FROM pg_catalog.pg_current_xact_id_if_assigned()
              ORDER BY s.version LIMIT mero_imeifiles.sweep_window()
                FOR UPDATE SKIP LOCKED LOOP
        CONTINUE WHEN v = reading;
        IF pg_catalog.pg_try_advisory_lock(mero_imeifiles.version_lock_class(), mero_imeifiles.version_key(v)) THEN
            PERFORM pg_catalog.pg_advisory_unlock(mero_imeifiles.version_lock_class(), mero_imeifiles.version_key(v));
            DELETE FROM mero.imei_file_part WHERE version = v;
            DELETE FROM mero.imei_file_superseded WHERE version = v;
            removed := removed + 1;
            EXIT WHEN removed >= mero_imeifiles.sweep_batch();
        END IF;
    END LOOP;
END $$;

CREATE FUNCTION mero.imei_file_change() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE v bigint;
BEGIN
    IF TG_OP = 'DELETE' THEN
        PERFORM mero_imeifiles.replace_head(OLD.imei, OLD.filetype, NULL, NULL);
        RETURN OLD;
    END IF;
    v := pg_catalog.nextval('mero.imei_file_version_seq'::pg_catalog.regclass);
    PERFORM mero_imeifiles.replace_head(NEW.imei, NEW.filetype, NEW.filename, v);
    IF pg_catalog.length(coalesce(NEW.data, ''::bytea)) > 0 THEN
        INSERT INTO mero.imei_file_part VALUES (v, 0, NEW.data);
    END IF;
    RETURN NEW;
END $$;
CREATE TRIGGER imei_file_change INSTEAD OF INSERT OR DELETE ON mero.imei_file
    FOR EACH ROW EXECUTE FUNCTION mero.imei_file_change();

-- The session's open file: mode 'w' (appending) or 'r' (reading), its
-- version, the position in it, and the length read reports instead of the
-- true one (test support; empty: the true one). No SET, every name with
-- its schema (see the lock classes above): it runs at every open and close.
CREATE FUNCTION mero_imeifiles.set_open(p_mode text, p_version bigint, p_lie int) RETURNS void
LANGUAGE sql AS $$
    SELECT pg_catalog.set_config('mero_imeifiles.mode', coalesce(p_mode, ''), false),
           pg_catalog.set_config('mero_imeifiles.version', coalesce(p_version::pg_catalog.text, ''), false),
           pg_catalog.set_config('mero_imeifiles.pos', '0', false),
           pg_catalog.set_config('mero_imeifiles.lie', coalesce(p_lie::pg_catalog.text, ''), false);
$$;

-- The settings of the open file, as read finds them (inlined into it, so
-- no SET; every call qualified).
CREATE FUNCTION mero_imeifiles.open_mode() RETURNS text LANGUAGE sql STABLE
    AS $$ SELECT coalesce(pg_catalog.current_setting('mero_imeifiles.mode', true), '') $$;
CREATE FUNCTION mero_imeifiles.open_version() RETURNS bigint LANGUAGE sql STABLE
    AS $$ SELECT nullif(pg_catalog.current_setting('mero_imeifiles.version', true), '')::bigint $$;
CREATE FUNCTION mero_imeifiles.open_pos() RETURNS bigint LANGUAGE sql STABLE
    AS $$ SELECT coalesce(nullif(pg_catalog.current_setting('mero_imeifiles.pos', true), ''), '0')::bigint $$;
CREATE FUNCTION mero_imeifiles.open_lie() RETURNS int LANGUAGE sql STABLE
    AS $$ SELECT nullif(pg_catalog.current_setting('mero_imeifiles.lie', true), '')::int $$;

-- Ends what the session has open: releases every version it has pinned and
-- forgets its upload; true when an upload of the current transaction was
-- open. The pins are the only session-level advisory locks a station's
-- session holds (a station may take none itself, and a sweep lets its own
-- go at once), so releasing all of them releases every pin, whatever the
-- session's settings say, without reading the server's lock table.
CREATE FUNCTION mero_imeifiles.close_open() RETURNS boolean
LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS $$
DECLARE uploading boolean;
BEGIN
    PERFORM pg_catalog.pg_advisory_unlock_all();
    WITH gone AS (DELETE FROM mero.imei_file_upload u WHERE u.backend = pg_catalog.pg_backend_pid()
                  RETURNING u.xact)
    SELECT pg_catalog.bool_or(g.xact = pg_catalog.pg_current_xact_id_if_assigned()) INTO uploading FROM gone g;
    PERFORM mero_imeifiles.set_open(NULL, NULL, NULL);
    RETURN coalesce(uploading, false);
END $$;

-- Limits a test can set: a file type newFile refuses, the largest file
-- writeAppend accepts (NULL: none) and a length that read reports instead of
-- the true one (NULL: the true one; taken at openFile).
CREATE TABLE mero.imei_file_control (
    one             boolean PRIMARY KEY DEFAULT true CHECK (one),
    refused_type    text,
    max_size        int,
    read_length_lie int
);

CREATE FUNCTION mero_imeifiles.newfile(
    v_imei text, v_filetype text, v_filename text, v_errormessage OUT text, result OUT int)
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE v bigint;
BEGIN
    IF v_imei IS NULL OR v_filetype IS NULL OR v_filename IS NULL THEN
        result := 1;
        v_errormessage := 'newFile: IMEI, file type and file name are required';
        RETURN;
    END IF;
    IF EXISTS (SELECT FROM mero.imei_file_control WHERE refused_type = v_filetype) THEN
        result := 9;
        v_errormessage := pg_catalog.format('newFile: file type %s is not accepted', v_filetype);
        RETURN;
    END IF;
    -- Waits for another station storing the same file to end its
    -- transaction; refused when this one stores or removes another file.
    SELECT c.result, c.message INTO result, v_errormessage
      FROM mero_imeifiles.claim_store('newFile', v_imei, v_filetype) c;
    IF result <> 0 THEN
        RETURN;
    END IF;
    PERFORM mero_imeifiles.close_open();
    v := pg_catalog.nextval('mero.imei_file_version_seq'::pg_catalog.regclass);
    PERFORM mero_imeifiles.replace_head(v_imei, v_filetype, v_filename, v);
    INSERT INTO mero.imei_file_upload (backend, version, xact)
        VALUES (pg_catalog.pg_backend_pid(), v, pg_catalog.pg_current_xact_id());
    PERFORM mero_imeifiles.set_open('w', v, NULL);
    -- Versions superseded before: a station that replaces files over and
    -- over without closeFile drains the list as it fills it.
    PERFORM mero_imeifiles.sweep();
END $$;

-- Appends to the upload that newFile made in this transaction (its row,
-- which no station can make or change), behind the parts written so far
-- (the end of the last one: its length is read from its header, without
-- reading its bytes).
-- The look-up is planned once per session, often while the part table is
-- a few pages: the planner then scans and sorts every part, at every
-- append, of a table that the upload itself keeps growing. With sorting
-- off the only plan left is the key's index read backwards, one entry.
-- (Not seq scans off: that plan's cost would pass the JIT's threshold.)
CREATE FUNCTION mero_imeifiles.writeappend(
    r_filedata bytea, n_length int, v_errormessage OUT text, result OUT int)
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp SET enable_sort = off AS $$
DECLARE v bigint; pos bigint; max_size int; chunk bytea;
BEGIN
    SELECT w.version, coalesce((SELECT p.off + pg_catalog.length(p.data) FROM mero.imei_file_part p
                                 WHERE p.version = w.version ORDER BY p.off DESC LIMIT 1), 0),
           (SELECT c.max_size FROM mero.imei_file_control c)
      INTO v, pos, max_size FROM mero.imei_file_upload w
     WHERE w.backend = pg_catalog.pg_backend_pid() AND w.xact = pg_catalog.pg_current_xact_id_if_assigned();
    IF NOT FOUND THEN
        result := 2;
        v_errormessage := 'writeAppend: no file is open for writing';
        RETURN;
    END IF;
    chunk := coalesce(r_filedata, ''::bytea);
    IF n_length IS NULL OR n_length < 0 OR n_length > pg_catalog.length(chunk) THEN
        result := 3;
        v_errormessage := pg_catalog.format('writeAppend: length %s does not match %s bytes of data',
                                            coalesce(n_length::text, 'NULL'), pg_catalog.length(chunk));
        RETURN;
    END IF;
    IF max_size IS NOT NULL AND pos + n_length > max_size THEN
        result := 4;
        v_errormessage := pg_catalog.format('writeAppend: file larger than %s bytes', max_size);
        RETURN;
    END IF;
    IF n_length > 0 THEN
        IF n_length < pg_catalog.length(chunk) THEN
            chunk := substring(chunk FROM 1 FOR n_length);
        END IF;
        INSERT INTO mero.imei_file_part VALUES (v, pos, chunk);
    END IF;
    result := 0;
END $$;

CREATE FUNCTION mero_imeifiles.closefile(v_errormessage OUT text, result OUT int)
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE m text := mero_imeifiles.open_mode();
BEGIN
    IF mero_imeifiles.close_open() THEN
        -- The end of an upload: earlier superseded versions go now unless
        -- a reader holds them (the one it replaces goes at a later sweep).
        PERFORM mero_imeifiles.sweep();
    ELSIF m = '' THEN
        result := 5;
        v_errormessage := 'closeFile: no file is open';
        RETURN;
    END IF;
    result := 0;
END $$;

-- Answers at once, with the version committed last (see "Fetching" above);
-- refused at REPEATABLE READ and SERIALIZABLE.
CREATE FUNCTION mero_imeifiles.openfile(
    v_imei text, v_filetype text, v_filename OUT text, v_errormessage OUT text, result OUT int)
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE v bigint; again bigint; level text := pg_catalog.current_setting('transaction_isolation');
BEGIN
    IF level NOT IN ('read committed', 'read uncommitted') THEN
        result := 13;
        v_errormessage := pg_catalog.format(
            'openFile: a fetch needs a READ COMMITTED transaction, not %s', pg_catalog.upper(level));
        RETURN;
    END IF;
    PERFORM mero_imeifiles.close_open();
    -- Pin the current version. A version is removed only once a committed
    -- transaction superseded it, and a sweep looks that no pin is held
    -- before it removes one: when the head, read after the pin in a
    -- snapshot of its own, still names the version, its parts stay.
    FOR round IN 1..100 LOOP
        SELECT h.version INTO v FROM mero.imei_file_head h WHERE h.imei = v_imei AND h.filetype = v_filetype;
        IF v IS NULL THEN
            result := 6;
            v_errormessage := pg_catalog.format('openFile: no file of type %s for IMEI %s',
                                                coalesce(v_filetype, '<null>'), coalesce(v_imei, '<null>'));
            RETURN;
        END IF;
        IF pg_catalog.pg_try_advisory_lock_shared(mero_imeifiles.version_lock_class(),
                                                  mero_imeifiles.version_key(v)) THEN
            SELECT h.version, h.filename INTO again, v_filename FROM mero.imei_file_head h
             WHERE h.imei = v_imei AND h.filetype = v_filetype;
            IF again = v THEN
                PERFORM mero_imeifiles.set_open('r', v, (SELECT c.read_length_lie FROM mero.imei_file_control c));
                result := 0;
                RETURN;
            END IF;
            PERFORM pg_catalog.pg_advisory_unlock_shared(mero_imeifiles.version_lock_class(),
                                                         mero_imeifiles.version_key(v));
        END IF;
    END LOOP;
    v_filename := NULL;
    result := 11;
    v_errormessage := pg_catalog.format(
        'File of type %s for IMEI %s is being replaced or removed by another station', v_filetype, v_imei);
END $$;

-- The bytes of a version from offset p_pos, at most p_want of them: the
-- part that holds the offset and those after it that the read reaches.
CREATE FUNCTION mero_imeifiles.span(p_version bigint, p_pos bigint, p_want int) RETURNS bytea
LANGUAGE plpgsql STABLE SET search_path = pg_catalog, pg_temp AS $$
DECLARE first bigint; out bytea;
BEGIN
    SELECT pg_catalog.max(q.off) INTO first FROM mero.imei_file_part q WHERE q.version = p_version AND q.off <= p_pos;
    SELECT substring(pg_catalog.string_agg(p.data, ''::bytea ORDER BY p.off)
                     FROM (p_pos - pg_catalog.min(p.off) + 1)::int FOR p_want)
      INTO out FROM mero.imei_file_part p
     WHERE p.version = p_version AND p.off >= coalesce(first, p_pos) AND p.off < p_pos + p_want;
    RETURN out;
END $$;

-- A read is one query: the open file and the position come from the
-- session's settings (the open_*() helpers), and the bytes from the part
-- that starts at the position and is as long as the read, or shorter when
-- no part follows it (a read of whole appended chunks, the last one
-- included: one look-up by the key, and for a short part one more of the
-- key after it), else from mero_imeifiles.span.
-- It always gives exactly one row.
--
-- It is one SQL query declared STABLE and SETOF so that the planner takes
-- it into the caller's statement (a SQL function that returns a set is
-- inlined only when it is not VOLATILE): a prepared statement then plans
-- the whole read once per session, and a read is an index look-up, not a
-- routine run of its own.
-- STABLE holds for what the planner relies on: the read changes no table,
-- and within the caller's statement it runs once. What it does change is a
-- setting of the session, the read position, with set_config in its outer
-- SELECT; the next read finds it there.
-- The label also drives the station's SQL layer: a statement whose routines
-- are all STABLE goes to the server without BEGIN, savepoint or COMMIT, so
-- each chunk is fetched in one exchange of the query alone (the rule is in
-- platform/sql/include/sql_session.h, "What a routine's label drives").
--
-- The position must be read before it is moved, and the bytes looked up
-- once: subquery f reads the settings and the bytes, and the outer SELECT
-- moves the position by what f found. OFFSET 0 keeps f a subquery of its
-- own, which the planner does not pull up into the outer SELECT, so f is
-- computed whole, once, before the outer SELECT's columns. Pulled up, each
-- of the outer columns that uses f.data would look the bytes up again, and
-- whether the settings are read before set_config moves the position would
-- rest on the order in which the outer columns are computed.
CREATE FUNCTION mero_imeifiles.read(
    r_filedata INOUT bytea, n_length INOUT int, v_errormessage OUT text, result OUT int)
RETURNS SETOF record LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN f.open THEN f.data ELSE r_filedata END,
           CASE WHEN f.open THEN coalesce(f.lie, pg_catalog.length(f.data), 0) ELSE n_length END,
           CASE WHEN NOT f.open THEN 'read: no file is open for reading' END,
           CASE WHEN NOT f.open THEN 7
                WHEN pg_catalog.set_config('mero_imeifiles.pos', (f.pos + coalesce(pg_catalog.length(f.data), 0))::text,
                                           false) <> ''
                THEN 0 END
      FROM (SELECT s.open, s.pos, s.lie,
                   coalesce((SELECT p.data FROM mero.imei_file_part p
                              WHERE s.open AND p.version = s.version AND p.off = s.pos
                                AND (pg_catalog.length(p.data) = s.want
                                     OR (pg_catalog.length(p.data) < s.want
                                         AND NOT EXISTS (SELECT FROM mero.imei_file_part q
                                                          WHERE q.version = s.version AND q.off > s.pos)))),
                            CASE WHEN s.open THEN mero_imeifiles.span(s.version, s.pos, s.want) END) AS data
              FROM (SELECT mero_imeifiles.open_mode() = 'r' AS open,
                           mero_imeifiles.open_version() AS version,
                           mero_imeifiles.open_pos() AS pos,
                           greatest(coalesce(n_length, 0), 0) AS want,
                           mero_imeifiles.open_lie() AS lie) s
            OFFSET 0) f
$$;

CREATE FUNCTION mero_imeifiles.deletefile(
    v_imei text, v_filetype text, v_errormessage OUT text, result OUT int)
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
BEGIN
    -- A file that is not stored takes no lock (nor counts as this
    -- transaction's one file); one removed while this call waited for the
    -- lock answers the same.
    IF EXISTS (SELECT FROM mero.imei_file_head h WHERE h.imei = v_imei AND h.filetype = v_filetype) THEN
        SELECT c.result, c.message INTO result, v_errormessage
          FROM mero_imeifiles.claim_store('deleteFile', v_imei, v_filetype) c;
        IF result <> 0 THEN
            RETURN;
        END IF;
        IF mero_imeifiles.replace_head(v_imei, v_filetype, NULL, NULL) THEN
            PERFORM mero_imeifiles.sweep();
            result := 0;
            RETURN;
        END IF;
    END IF;
    result := 8;
    v_errormessage := pg_catalog.format('deleteFile: no file of type %s for IMEI %s',
                             coalesce(v_filetype, '<null>'), coalesce(v_imei, '<null>'));
END $$;

INSERT INTO mero.imei_file_control DEFAULT VALUES;

-- The six routines the statements call, and what read calls as the station.
GRANT EXECUTE ON FUNCTION mero_imeifiles.newfile(text, text, text), mero_imeifiles.writeappend(bytea, int),
    mero_imeifiles.closefile(), mero_imeifiles.openfile(text, text), mero_imeifiles.read(bytea, int),
    mero_imeifiles.deletefile(text, text), mero_imeifiles.open_mode(), mero_imeifiles.open_version(),
    mero_imeifiles.open_pos(), mero_imeifiles.open_lie(), mero_imeifiles.span(bigint, bigint, int)
    TO mero_station;
