; Installer of QUORIX Réclamia Pro for Windows: per user, without administrator rights.
; Built by scripts/windows.sh: makensis -DVERSION=1.0.1 -DPROGRAM=<quorix-reclamia.exe> -DICON=<.ico>
;   -DBROTLI_LICENSE=<brotli's LICENSE> -DOUTFILE=<setup.exe>
;
; - installs under %LOCALAPPDATA%\Programs\QUORIX Reclamia Pro, a Start-menu shortcut and the
;   uninstall entry of the current user;
; - checks for the Microsoft Edge WebView2 Runtime (the window's engine) and says how to get it;
; - offers the firewall rule that lets the team's phones reach the LAN server (TCP 47820 and the
;   following ports the server may take) on private networks only; adding it asks Windows for the
;   administrator's consent for that one command, the installer itself stays without rights;
; - uninstalling removes the program and its entries, never the data: the interface's data
;   (%LOCALAPPDATA%\com.quorix.reclamia), the LAN state (%LOCALAPPDATA%\QUORIX) and saved documents stay.

Target amd64-unicode  ; the program is x64; a 64-bit installer also runs where only 64-bit Windows programs do
ManifestDPIAware true
RequestExecutionLevel user
SetCompressor /SOLID lzma

!include "MUI2.nsh"
!include "LogicLib.nsh"

!define PRODUCT "QUORIX Réclamia Pro"
!define APP_ID "com.quorix.reclamia"
!define PUBLISHER "QUORIX"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APP_ID}"
!define WEBVIEW2_KEY "SOFTWARE\Microsoft\EdgeUpdate\Clients\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}"
!define WEBVIEW2_LINK "https://go.microsoft.com/fwlink/p/?LinkId=2124703"
!define FIREWALL_RULE "QUORIX Réclamia Pro (partage en équipe)"
!define LAN_PORTS "47820-47829"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\QUORIX Reclamia Pro"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"
!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\quorix-reclamia.exe"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1036 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1036 "FileDescription" "Installation de ${PRODUCT}"
VIAddVersionKey /LANG=1036 "FileVersion" "${VERSION}.0"
VIAddVersionKey /LANG=1036 "ProductVersion" "${VERSION}.0"
VIAddVersionKey /LANG=1036 "LegalCopyright" "© ${PUBLISHER}"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "French"

; True in $0 when the WebView2 Runtime is registered for the machine or for this user.
Function WebView2Present
  StrCpy $0 0
  SetRegView 32
  ReadRegStr $1 HKLM "${WEBVIEW2_KEY}" "pv"
  SetRegView lastused
  ${If} $1 != ""
  ${AndIf} $1 != "0.0.0.0"
    StrCpy $0 1
    Return
  ${EndIf}
  ReadRegStr $1 HKCU "${WEBVIEW2_KEY}" "pv"
  ${If} $1 != ""
  ${AndIf} $1 != "0.0.0.0"
    StrCpy $0 1
  ${EndIf}
FunctionEnd

Section "Programme" SecProgram
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File "/oname=quorix-reclamia.exe" "${PROGRAM}"
  ; The program carries brotli's decoder (MIT): its notice goes with it.
  File "/oname=brotli-licence.txt" "${BROTLI_LICENSE}"
  WriteUninstaller "$INSTDIR\desinstaller.exe"
  CreateShortCut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\quorix-reclamia.exe" "" "$INSTDIR\quorix-reclamia.exe" 0

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\quorix-reclamia.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\desinstaller.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\desinstaller.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1

  Call WebView2Present
  ${If} $0 == 0
    DetailPrint "Microsoft Edge WebView2 Runtime absent : à installer avant de lancer le programme (${WEBVIEW2_LINK})."
    MessageBox MB_OK|MB_ICONEXCLAMATION "${PRODUCT} affiche son interface avec Microsoft Edge WebView2 Runtime, absent de cet ordinateur.$\r$\n$\r$\nInstallez-le (gratuit) avec le programme « Evergreen Bootstrapper » de Microsoft :$\r$\n${WEBVIEW2_LINK}$\r$\n$\r$\nWindows 11 et les Windows 10 à jour l'ont déjà." /SD IDOK
  ${EndIf}

  ; The team's phones reach the LAN server only if the firewall lets them; never asked in silence.
  IfSilent firewall_done
  MessageBox MB_YESNO|MB_ICONQUESTION "Autoriser le partage en équipe sur le réseau local ?$\r$\n$\r$\nLes téléphones et postes de l'agence pourront joindre ${PRODUCT} (port ${LAN_PORTS}) sur les réseaux privés seulement. Windows demandera l'accord d'un administrateur pour cette règle." IDNO firewall_done
  ExecShellWait "runas" "$SYSDIR\netsh.exe" 'advfirewall firewall add rule name="${FIREWALL_RULE}" dir=in action=allow protocol=TCP localport=${LAN_PORTS} profile=private program="$INSTDIR\quorix-reclamia.exe"' SW_HIDE
  firewall_done:
SectionEnd

Section "Uninstall"
  SetShellVarContext current
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  Delete "$INSTDIR\quorix-reclamia.exe"
  Delete "$INSTDIR\brotli-licence.txt"
  Delete "$INSTDIR\desinstaller.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  ; The data stays: the interface's (LOCALAPPDATA\${APP_ID}), the LAN state (LOCALAPPDATA\QUORIX)
  ; and the saved documents are the agency's, kept for a reinstallation.
  IfSilent uninstall_done
  MessageBox MB_YESNO|MB_ICONQUESTION "Retirer aussi la règle du pare-feu pour le partage en équipe (si elle a été ajoutée) ?" IDNO uninstall_done
  ExecShellWait "runas" "$SYSDIR\netsh.exe" 'advfirewall firewall delete rule name="${FIREWALL_RULE}"' SW_HIDE
  uninstall_done:
SectionEnd
