# Core's folders from the bottom up, each with the folders it may include besides its own.
# The build makes one library of each folder, linked to these; the include check reads the
# same lists. A folder uses only folders in rows below it, or one of its own row one way.
set(TARVO_CORE_FOLDERS
    text platform
    state
    dbase geo logstore rig layout
    callsigns settings scoring
    radio cw export spots map astro audio mail summary utilities reports
    session)

set(TARVO_CORE_USES_text)
set(TARVO_CORE_USES_platform text)
set(TARVO_CORE_USES_state text platform)
set(TARVO_CORE_USES_dbase state text platform)
set(TARVO_CORE_USES_geo state text platform)
set(TARVO_CORE_USES_rig text platform)
set(TARVO_CORE_USES_layout text platform)
set(TARVO_CORE_USES_logstore dbase ${TARVO_CORE_USES_dbase})
set(TARVO_CORE_USES_callsigns dbase geo logstore ${TARVO_CORE_USES_dbase})
set(TARVO_CORE_USES_settings layout ${TARVO_CORE_USES_callsigns})
set(TARVO_CORE_USES_scoring callsigns settings layout ${TARVO_CORE_USES_callsigns})
set(TARVO_CORE_USES_radio scoring rig ${TARVO_CORE_USES_scoring})
set(TARVO_CORE_USES_cw ${TARVO_CORE_USES_radio})
set(TARVO_CORE_USES_export ${TARVO_CORE_USES_radio})
set(TARVO_CORE_USES_spots radio ${TARVO_CORE_USES_radio})
set(TARVO_CORE_USES_map scoring ${TARVO_CORE_USES_scoring})
set(TARVO_CORE_USES_astro ${TARVO_CORE_USES_scoring})
set(TARVO_CORE_USES_audio cw dbase ${TARVO_CORE_USES_cw})
set(TARVO_CORE_USES_mail export ${TARVO_CORE_USES_export})
set(TARVO_CORE_USES_summary export ${TARVO_CORE_USES_export})
set(TARVO_CORE_USES_utilities state text platform)
set(TARVO_CORE_USES_reports export ${TARVO_CORE_USES_export})
set(TARVO_CORE_USES_session radio cw export spots map astro mail ${TARVO_CORE_USES_radio})
