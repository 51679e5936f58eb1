; SPDX-License-Identifier: GPL-3.0-or-later
; The Windows installer (NSIS 3, 64-bit Unicode): the folder of the Windows zip,
; installed for the current user without administrator rights, with a Start-menu
; shortcut, an entry in "Installed apps" and an uninstaller that removes exactly the
; files it installed. In English, German, French or Spanish, as the system's display
; language says. It installs no FFmpeg.
;
;   makensis -WX -DVERSION=1.0.0 -DPUBLISHER=... -DFOLDER=<zip folder> -DFILES=<files.nsh>
;            -DICON=<tarnwhistle.ico> -DOUTFILE=<installer.exe> windows-installer.nsi
;
; FILES (packaging/windows-installer.cmake writes it from FOLDER) defines two macros:
; INSTALL_FILES puts every file of FOLDER under $INSTDIR, REMOVE_FILES deletes those
; files and then their folders where they are left empty.
;
; Silent, for deployment: "Tarnwhistle-<version>-windows-x86_64-setup.exe /S" installs
; (/D=<folder>, last on the line, installs elsewhere); "uninstall.exe /S" in the
; installed folder removes it again. -WX makes every warning an error, a text missing in
; one of the languages included.

!macro REQUIRE name
  !ifndef ${name}
    !error "windows-installer.nsi: ${name} is not defined"
  !endif
!macroend
!insertmacro REQUIRE VERSION
!insertmacro REQUIRE PUBLISHER
!insertmacro REQUIRE FOLDER
!insertmacro REQUIRE FILES
!insertmacro REQUIRE ICON
!insertmacro REQUIRE OUTFILE

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tarnwhistle"
!define SHORTCUT "$SMPROGRAMS\Tarnwhistle.lnk"

Name "Tarnwhistle"
OutFile "${OUTFILE}"
; Per user: the user's own programs folder, the user's Start menu and the user's part of
; the registry, so that no administrator is asked.
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\Tarnwhistle"
; An installation over an earlier one goes where that one is.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=0 "ProductName" "Tarnwhistle"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=0 "LegalCopyright" "${PUBLISHER}, GPL-3.0-or-later"
VIAddVersionKey /LANG=0 "FileDescription" "Tarnwhistle ${VERSION} Setup"

!include MUI2.nsh
!include "${FILES}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_TEXT "$(FINISH_TEXT)"
!define MUI_FINISHPAGE_RUN "$INSTDIR\tarnwhistle.exe"
!define MUI_FINISHPAGE_RUN_NOTCHECKED

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; Without a language dialog, both take the language of the system's display language
; (English where it is none of these).
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "German"
!insertmacro MUI_LANGUAGE "French"
!insertmacro MUI_LANGUAGE "Spanish"

; The finish page says where FFmpeg goes, in the words of the program's own notice.
LangString FINISH_TEXT ${LANG_ENGLISH} "Tarnwhistle has been installed on your computer.$\r$\n$\r$\nTarnwhistle converts with FFmpeg, which is not installed with it. Put ffmpeg.exe in the folder of Tarnwhistle ($INSTDIR), or install FFmpeg and put the folder that holds ffmpeg.exe on PATH.$\r$\n$\r$\nClick Finish to close Setup."
LangString FINISH_TEXT ${LANG_GERMAN} "Tarnwhistle wurde auf Ihrem Computer installiert.$\r$\n$\r$\nTarnwhistle konvertiert mit FFmpeg, das nicht mit installiert wird. Legen Sie ffmpeg.exe in den Ordner von Tarnwhistle ($INSTDIR) oder installieren Sie FFmpeg und nehmen Sie den Ordner mit ffmpeg.exe in PATH auf.$\r$\n$\r$\nKlicken Sie auf Fertigstellen, um den Installationsassistenten zu schließen."
LangString FINISH_TEXT ${LANG_FRENCH} "Tarnwhistle a été installé sur votre ordinateur.$\r$\n$\r$\nTarnwhistle convertit avec FFmpeg, qui n'est pas installé avec lui. Placez ffmpeg.exe dans le dossier de Tarnwhistle ($INSTDIR), ou installez FFmpeg et ajoutez le dossier contenant ffmpeg.exe à PATH.$\r$\n$\r$\nCliquez sur Fermer pour quitter le programme d'installation."
LangString FINISH_TEXT ${LANG_SPANISH} "Tarnwhistle ha sido instalado en su sistema.$\r$\n$\r$\nTarnwhistle convierte con FFmpeg, que no se instala con él. Coloque ffmpeg.exe en la carpeta de Tarnwhistle ($INSTDIR), o instale FFmpeg y añada a PATH la carpeta que contiene ffmpeg.exe.$\r$\n$\r$\nPresione Terminar para cerrar este asistente."

Section "Tarnwhistle"
  SectionIn RO
  !insertmacro INSTALL_FILES
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "${SHORTCUT}" "$INSTDIR\tarnwhistle.exe" "" "$INSTDIR\tarnwhistle.exe" 0

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Tarnwhistle"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tarnwhistle.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ; In KiB, as "Installed apps" reads it: the files of this section.
  SectionGetSize 0 $0
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; Only what the installer put there: a file of the user's in the folder (ffmpeg.exe)
; stays, and with it the folder.
Section "Uninstall"
  !insertmacro REMOVE_FILES
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Delete "${SHORTCUT}"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
